#include "WindowIcon.h"

#include "WindowIconPictures.h"

#include <QImage>
#include <QPixmap>

QIcon windowIcon()
{
    QIcon icon;
    for (const WindowIconPicture& picture : windowIconPictures()) {
        // The image only points at the built-in pixels; the pixmap takes its own copy.
        const QImage image(reinterpret_cast<const uchar*>(picture.argb), picture.size, picture.size,
                           QImage::Format_ARGB32);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
