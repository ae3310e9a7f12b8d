#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>

class QWidget;

// What assistive technology (screen readers, through Qt's AT-SPI bridge) is told about the controls
// that draw their text themselves or show a value beside a caption. Qt's own interfaces would read
// a value label as its bare value and the description box and a report page as nothing at all.

// A label that shows a value the window fills in (a code, a total, the product counter). Assistive
// technology hears it as a read-only text named by its caption, its value the label's text, so
// "Valor total" is announced together with the amount instead of a bare number.
class ValueLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;
};

// A list box of choices announced by its caption (its accessible name) with the choice as its value.
// Qt on Linux names a combo box by its current text, so "Zoom inicial" was heard as "100 %".
class CaptionedComboBox : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;
};

// Makes Qt ask this program first for the accessible interface of its own controls. Called before
// any of them is built; calling it again does nothing.
void installAccessibleInterfaces();
