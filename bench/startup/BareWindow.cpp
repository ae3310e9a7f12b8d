// The yardstick of the start-up bench: a bare Qt Widgets window showing one line of text.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("Cotação de Preços"));
    label.setObjectName(QStringLiteral("bare"));
    label.show();
    return QApplication::exec();
}
