#pragma once

#include <QByteArray>
#include <QList>

class QRawFont;

// A TrueType font program holding only the outlines of `glyphs` (and the glyphs they are built
// from), for embedding in a PDF. Glyph indexes stay those of the whole font, so a document can
// address glyphs by their own index; the other glyphs are left empty. An empty result means the
// font has no TrueType outlines to embed.
QByteArray trueTypeSubset(const QRawFont& font, const QList<quint32>& glyphs);
