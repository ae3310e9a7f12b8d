/*
 * Builds the window's controls at fixed pixel positions, one view at a time. The constructor only
 * ties the lazily built controls to their view; build() then creates the header labels and the
 * status bar and keeps the client widget that later views are built on, so it has to run before a
 * view is built. buildView() makes a view's labels from a shared table, adds its edits, buttons or
 * text boxes, lets arrange() restore stacking and tab order, and finally calls viewBuilt so that
 * handlers can be attached. Labels, edits, plain buttons and the help box start hidden; build()
 * itself shows just the header labels.
 */
#include "MainWindowControls.h"

#include "ui/dialogs/AccessibleText.h"
#include "ui/eventrules/PastableTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

#include <optional>
#include <span>

namespace {

const QString kSansSerif = QStringLiteral("MS Sans Serif");
const QString kTimes = QStringLiteral("Times New Roman");

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kBlue(0x00, 0x00, 0xFF);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kBlack(0x00, 0x00, 0x00);
const QColor kYellow(0xFF, 0xFF, 0x00);
// The classic desktop's active title bar; Qt has no such system colour.
const QColor kActiveCaption(0x00, 0x00, 0x80);

// How makeLabel paints behind a label: None leaves the client area showing through, the other two
// fill with the palette role of the same meaning, so the actual colour follows the palette.
enum class Fill
{
    None,
    ButtonFace,
    Light,
};

// Bit flags kept in an int, so they can be combined: Bold | Italic is 3, and designFont tests each
// bit separately.
enum Style
{
    Plain = 0,
    Bold = 1,
    Italic = 2,
};

// One row of the label table: everything makeLabel needs to create a label, and where makeLabels
// stores the result.
struct LabelDesign
{
    // A pointer to member rather than to an object, so one static table serves whichever
    // MainWindowControls is being built, and viewOf can tell the rows apart by comparing it.
    LazyControl<QLabel> MainWindowControls::*member;
    const char* name;
    QRect geometry;
    QString text;
    // Refers to a file-level font name instead of copying it; those names live as long as the
    // table does.
    const QString& face;
    int pixels;
    QColor color; // invalid: the window text colour
    int style;
    Qt::Alignment alignment;
    Fill fill;
    // When set, only the top left corner of geometry has a lasting effect; width and height come
    // from the text and font.
    bool sizedToText;
};

// Sizes are in pixels, not points, because the controls have fixed pixel rectangles: a point size
// would grow with the screen's resolution setting and overflow them.
QFont designFont(const QString& face, int pixels, int style = Plain)
{
    QFont font(face);
    font.setPixelSize(pixels);
    font.setBold(style & Bold);
    font.setItalic(style & Italic);
    return font;
}

// An invalid colour leaves the widget's palette untouched, so it keeps following the inherited
// text colour. A valid one is set for the active, inactive and disabled states alike.
void setTextColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (!colour.isValid())
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Both calls are needed: the role only chooses the brush, and a child widget does not paint its
// own background until automatic filling is on.
void fillWith(QWidget* widget, QPalette::ColorRole role)
{
    widget->setBackgroundRole(role);
    widget->setAutoFillBackground(true);
}

// What a label that shows a value is called for assistive technology: the caption beside it on the
// screen, or what the value is where the design shows none.
QString valueCaption(const char* name)
{
    static const struct
    {
        const char* name;
        const char* caption;
    } captions[] = {
        {"cidade", "Cidade"},
        {"fornecedor", "Fornecedor"},
        {"processo", "Processo"},
        {"tipo", "Tipo"},
        {"cnpj_cpf", "CNPJ/CPF"},
        {"cod", "Código do Produto"},
        {"prod", "Nome do produto"},
        {"unid", "Unidade"},
        {"quant", "Quantidade"},
        {"vr_total", "Valor total"},
        {"Cont_prod", "Contador de produtos"},
    };
    // Compares the characters, not the pointers, so any string with the same text matches. "cod"
    // gives "Código do Produto", while the caption label "l_cod" matches no entry.
    for (const auto& entry : captions) {
        if (qstrcmp(entry.name, name) == 0)
            return QString::fromUtf8(entry.caption);
    }
    // The empty result is meaningful: makeLabel takes it as a label that shows no value.
    return QString();
}

QLabel* makeLabel(QWidget* client, const LabelDesign& d)
{
    const QString caption = valueCaption(d.name);
    // Labels with an entry in valueCaption become a ValueLabel, the others a plain QLabel. With an
    // empty accessible name, Qt falls back on the label's own text, which is what a caption should
    // be read as.
    QLabel* label = caption.isEmpty() ? new QLabel(client) : new ValueLabel(client);
    label->setAccessibleName(caption);
    label->setObjectName(QLatin1String(d.name));
    // By default QLabel guesses whether its text is markup; plain text makes a value containing
    // something like "<b>" appear exactly as it was entered.
    label->setTextFormat(Qt::PlainText);
    label->setText(d.text);
    label->setFont(designFont(d.face, d.pixels, d.style));
    // The client area's background role is the button face, and a label would take the matching
    // text role from it; the design's colours are window-text colours.
    label->setForegroundRole(QPalette::WindowText);
    setTextColour(label, QPalette::WindowText, d.color);
    label->setAlignment(d.alignment);
    if (d.fill == Fill::ButtonFace)
        fillWith(label, QPalette::Button);
    else if (d.fill == Fill::Light)
        fillWith(label, QPalette::Light);
    label->setGeometry(d.geometry);
    // adjustSize() works from the current text and font, so this has to follow setText() and
    // setFont(). For l_cod the corner stays at 24, 12 and the 136 by 20 of the table gives way to
    // the measured size.
    if (d.sizedToText) {
        label->move(d.geometry.topLeft());
        label->adjustSize();
    }
    // An explicit hide keeps Qt from showing the label together with its parent; it appears only
    // when show() is called on it.
    label->hide();
    return label;
}

// The hint is stored as the status tip, which Qt sends out as an event when the mouse enters the
// control; an empty hint means there is nothing to show.
QLineEdit* makeEdit(QWidget* client, const char* name, const QRect& geometry, const QString& text, int pixels,
                    int style, const QString& hint)
{
    auto* edit = new QLineEdit(client);
    edit->setObjectName(QLatin1String(name));
    edit->setFont(designFont(kSansSerif, pixels, style));
    edit->setGeometry(geometry);
    // Set before viewBuilt is called, so a text-changed handler attached there does not receive
    // this first text as if the user had typed it.
    edit->setText(text);
    edit->setStatusTip(hint);
    edit->hide();
    return edit;
}

// Leaves the font inherited from the client area; a button that needs another one gets it from the
// caller, as bt_busca_prd_nome does.
QPushButton* makeButton(QWidget* client, const char* name, const QRect& geometry, const QString& text,
                        const QString& hint)
{
    auto* button = new QPushButton(text, client);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setStatusTip(hint);
    button->hide();
    return button;
}

// Creates a PastableTextBox but hands it out as the base class, so callers here depend only on
// QPlainTextEdit.
QPlainTextEdit* makeTextBox(QWidget* client, const char* name, const QRect& geometry, const QString& text,
                            const QFont& font)
{
    auto* box = new PastableTextBox(client);
    box->setObjectName(QLatin1String(name));
    box->setFont(font);
    box->setGeometry(geometry);
    box->setPlainText(text);
    // Wrapping at the widget's width keeps lines from running past the right edge, which is why
    // the horizontal scroll bar can be switched off below.
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the box, as in every other control of the window.
    box->setTabChangesFocus(true);
    box->hide();
    return box;
}

} // namespace

// Creates no widget. The header labels are not bound because build() makes them directly. For the
// other labels the view bound here must agree with what viewOf returns, since buildView picks the
// labels to create by viewOf.
MainWindowControls::MainWindowControls()
{
    // The braced list needs one common pointer type, so it holds the labels only; the edits,
    // buttons and boxes are bound one by one.
    for (auto* control : {&cod, &prod, &unid, &quant, &l_cod, &l_prod, &l_un, &l_quan, &l_vr_unitario, &l_marca,
                          &l_vr_total, &vr_total, &Cont_prod})
        control->bind(&m_productView);
    vr_unitario.bind(&m_productView);
    marca.bind(&m_productView);
    prox.bind(&m_productView);
    volta.bind(&m_productView);
    anterior.bind(&m_productView);
    desc.bind(&m_productView);
    lab_cod_ent.bind(&m_searchView);
    ed_cod_ent.bind(&m_searchView);
    bt_busca_prd_nome.bind(&m_searchView);
    Memo1.bind(&m_helpOverlay);
}

namespace {

// The labels in the design's creation order.
std::span<const LabelDesign> labelDesigns()
{
    using C = MainWindowControls;
    const Qt::Alignment centred = Qt::AlignCenter;
    const Qt::Alignment centredTop = Qt::AlignHCenter | Qt::AlignTop;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    // Left without a value on purpose: a default QColor is invalid, which setTextColour takes as
    // "keep the window text colour".
    const QColor windowText;

    // Labels first: they never cover an input control.
    // clang-format off
    static const LabelDesign labels[] = {
        // member          name             left, top, width, height  text
        //                 face, pixels, colour, style, alignment, background, sized to text
        {&C::cidade,       "cidade",        {8, 18, 473, 20},    QStringLiteral("cidade"),
                           kSansSerif, 17, kNavy, Plain, centred, Fill::ButtonFace, false},
        {&C::fornecedor,   "fornecedor",    {8, 145, 473, 20},   QStringLiteral("fornecedor"),
                           kSansSerif, 17, kNavy, Plain, centred, Fill::ButtonFace, false},
        {&C::processo,     "processo",      {8, 220, 473, 24},   QStringLiteral("processo"),
                           kSansSerif, 17, kNavy, Plain, centredTop, Fill::ButtonFace, false},
        {&C::tipo,         "tipo",          {8, 250, 473, 24},   QStringLiteral("tipo"),
                           kSansSerif, 17, kNavy, Plain, centredTop, Fill::ButtonFace, false},
        {&C::cod,          "cod",           {168, 12, 100, 24},  QStringLiteral("cod"),
                           kSansSerif, 19, kBlack, Plain, left, Fill::Light, false},
        {&C::prod,         "prod",          {24, 64, 441, 20},   QStringLiteral("prod"),
                           kSansSerif, 16, windowText, Plain, left, Fill::Light, false},
        {&C::unid,         "unid",          {24, 120, 297, 20},  QStringLiteral("unid"),
                           kSansSerif, 16, windowText, Plain, left, Fill::Light, false},
        {&C::quant,        "quant",         {374, 120, 91, 20},  QStringLiteral("quant"),
                           kSansSerif, 16, windowText, Plain, right, Fill::Light, false},
        {&C::l_cod,        "l_cod",         {24, 12, 136, 20},   QStringLiteral("Código do Produto:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_prod,       "l_prod",        {24, 40, 127, 20},   QStringLiteral("Nome do produto:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_un,         "l_un",          {24, 94, 64, 20},    QStringLiteral("Unidade:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_quan,       "l_quan",        {382, 94, 87, 20},   QStringLiteral("Quantidade:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_vr_unitario, "l_vr_unitario", {24, 160, 100, 20}, QStringLiteral("Valor Unitário:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_marca,      "l_marca",       {184, 160, 104, 20}, QStringLiteral("Marca/Modelo:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::l_vr_total,   "l_vr_total",    {394, 160, 76, 20},  QStringLiteral("Valor total:"),
                           kSansSerif, 16, kBlue, Plain, left, Fill::None, true},
        {&C::vr_total,     "vr_total",      {361, 184, 106, 20}, QStringLiteral("vr_total"),
                           kSansSerif, 16, windowText, Plain, right, Fill::Light, false},
        {&C::lab_cod_ent,  "lab_cod_ent",   {48, 64, 399, 29},   QStringLiteral("Digite o código do produto desejado:"),
                           kSansSerif, 24, kBlue, Plain, left, Fill::None, true},
        {&C::Cont_prod,    "Cont_prod",     {272, 12, 209, 25},  QStringLiteral("Cont_prod"),
                           kTimes, 19, kRed, Italic, right, Fill::None, false},
        {&C::cnpj_cpf,     "cnpj_cpf",      {8, 180, 473, 20},   QStringLiteral("cnpj_cpf"),
                           kSansSerif, 17, kNavy, Plain, centred, Fill::ButtonFace, false},
    };
    // clang-format on
    return labels;
}

// None: the header view, built with the window.
std::optional<MainWindowControls::View> viewOf(const LabelDesign& label)
{
    using C = MainWindowControls;
    // Product is the fallback, so a label added to the table belongs to the product view unless it
    // is named here as a search or header label.
    if (label.member == &C::lab_cod_ent)
        return C::View::Search;
    for (auto member : {&C::cidade, &C::fornecedor, &C::processo, &C::tipo, &C::cnpj_cpf}) {
        if (label.member == member)
            return std::nullopt;
    }
    return C::View::Product;
}

// Two empty optionals compare equal, so passing nullopt selects exactly the header labels. Passing
// Help creates nothing, because viewOf does not return it.
void makeLabels(QWidget* client, MainWindowControls& c, std::optional<MainWindowControls::View> view)
{
    for (const LabelDesign& label : labelDesigns()) {
        if (viewOf(label) == view)
            c.*label.member = makeLabel(client, label);
    }
}

} // namespace

// QFont::substitute returns the family it was given when no substitution is registered, so the
// test below leaves an existing substitution for the face in place.
void MainWindowControls::build(QWidget* client)
{
    // fontconfig gives DejaVu Sans for the design's face, which is much wider than the original:
    // captions would run into the controls beside them. Liberation Sans keeps the widths.
    if (QFont::substitute(kSansSerif) == kSansSerif)
        QFont::insertSubstitution(kSansSerif, QStringLiteral("Liberation Sans"));

    installAccessibleInterfaces();
    // buildView uses this as the parent of everything it creates, so it must be set before the
    // first view is built.
    m_client = client;
    makeLabels(client, *this, std::nullopt);
    for (QLabel* label : headerLabels())
        label->show();

    // The bar takes y 359 to 378, directly below the help overlay, which is 359 high.
    StatusBar1 = new QStatusBar(client);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 359, kClientWidth, 19);
    statusPanel = new QLabel(StatusBar1);
    statusPanel->setObjectName(QStringLiteral("StatusBar1Panel"));
    statusPanel->setTextFormat(Qt::PlainText);
    // With a fixed width the panel does not resize with each hint; text wider than 420 pixels is
    // cut off.
    statusPanel->setFixedWidth(420);
    StatusBar1->addWidget(statusPanel);
}

// Help leaves the switch and shares the final return, so every path returns a view.
LazyView& MainWindowControls::lazyView(View view)
{
    switch (view) {
    case View::Product:
        return m_productView;
    case View::Search:
        return m_searchView;
    case View::Help:
        break;
    }
    return m_helpOverlay;
}

// Asks the same view that lazyView would return, but works on a const object and builds nothing.
bool MainWindowControls::isBuilt(View view) const
{
    switch (view) {
    case View::Product:
        return m_productView.isBuilt();
    case View::Search:
        return m_searchView.isBuilt();
    case View::Help:
        break;
    }
    return m_helpOverlay.isBuilt();
}

// The order of the list does not affect the result on screen, because arrange() restores the
// stacking and tab order after each view.
void MainWindowControls::buildAllViews()
{
    for (View view : {View::Product, View::Search, View::Help})
        lazyView(view).ensureBuilt();
}

// The order matters. The labels come first because the product and search builders attach edits to
// them as buddies; arrange() needs the new controls in place; viewBuilt comes last, so its
// receiver finds the view complete. Without a receiver the call is skipped.
void MainWindowControls::buildView(View view)
{
    makeLabels(m_client, *this, view);
    switch (view) {
    case View::Product:
        buildProductControls();
        break;
    case View::Search:
        buildSearchControls();
        break;
    case View::Help:
        buildHelpOverlay();
        break;
    }
    arrange();
    if (viewBuilt)
        viewBuilt(view);
}

void MainWindowControls::buildSearchControls()
{
    QWidget* client = m_client;
    bt_busca_prd_nome = makeButton(client, "bt_busca_prd_nome", {168, 184, 153, 49}, QStringLiteral("Buscar produto"),
                                   QStringLiteral("Clique aqui para encontrar o produto desejado"));
    // makeButton takes no font or colour, so the bold face and the fixed black text are applied
    // afterwards.
    bt_busca_prd_nome->setFont(designFont(kSansSerif, 16, Bold));
    setTextColour(bt_busca_prd_nome, QPalette::ButtonText, kBlack);

    ed_cod_ent = makeEdit(client, "ed_cod_ent", {184, 120, 121, 41}, QString(), 24, Bold, QString());
    // Named by the question above it, which changes between a search by code and one by name.
    lab_cod_ent->setBuddy(ed_cod_ent);
}

// The rectangles are tightly packed: the edits end at y 213 (185 + 28), the description runs from
// 216 to 305 and the buttons start at 312. Making one of them taller needs the rows below moved
// too.
void MainWindowControls::buildProductControls()
{
    QWidget* client = m_client;
    MainWindowControls& c = *this;
    c.vr_unitario = makeEdit(client, "vr_unitario", {24, 185, 111, 28}, QStringLiteral("vr_unitario"), 16, Plain,
                             QStringLiteral("Digite aqui o seu preço unitário"));
    // The design reads right to left: the number sits at the right edge and grows leftwards. The
    // text itself keeps its order, blanks in front included.
    c.vr_unitario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    c.marca = makeEdit(client, "marca", {168, 185, 169, 28}, QStringLiteral("MARCA"), 16, Plain,
                       QStringLiteral("Digite aqui a marca do produto que voce esta ofertando"));
    // Links each caption to its edit; this is why the labels of the view must already exist here.
    c.l_vr_unitario->setBuddy(c.vr_unitario);
    c.l_marca->setBuddy(c.marca);
    // The captions end in a colon, which a screen reader would read out.
    c.vr_unitario->setAccessibleName(QStringLiteral("Valor Unitário"));
    c.marca->setAccessibleName(QStringLiteral("Marca/Modelo"));

    // On screen the buttons read Anterior, Próximo, Voltar, at x 8, 72 and 136. The tab order
    // differs and is set in arrange(), not by the creation order here.
    c.prox = makeButton(client, "prox", {72, 312, 49, 25}, QStringLiteral("Próximo"),
                        QStringLiteral("Clique aqui para ir para o próximo produto"));
    c.volta = makeButton(client, "volta", {136, 312, 49, 25}, QStringLiteral("Voltar"),
                         QStringLiteral("Clique aqui para voltar para o menu principal"));
    c.anterior = makeButton(client, "anterior", {8, 312, 49, 25}, QStringLiteral("Anterior"),
                            QStringLiteral("Clique aqui para voltar para o produto anterior"));

    c.desc =
        DescriptionBox::create(client, "desc", {24, 216, 450, 89}, QStringLiteral("desc"), designFont(kSansSerif, 13));
    c.desc->setAccessibleName(QStringLiteral("Descrição do produto"));
}

// The box spans the whole client area above the status bar, so when shown it hides the view
// underneath without that view's controls being touched.
void MainWindowControls::buildHelpOverlay()
{
    MainWindowControls& c = *this;
    c.Memo1 = makeTextBox(m_client, "Memo1", {0, 0, kClientWidth, 359}, QStringLiteral("11111111111111111111111111111"),
                          designFont(kTimes, 16));
    c.Memo1->setAccessibleName(QStringLiteral("Ajuda"));
    // A text box draws its background from Base and its letters from Text, so both roles are
    // changed on one copy of the palette and set together.
    QPalette memo = c.Memo1->palette();
    memo.setColor(QPalette::Base, kActiveCaption);
    memo.setColor(QPalette::Text, kYellow);
    c.Memo1->setPalette(memo);
}

// Runs after each view is built and covers all views built so far, so it can be repeated at any
// time after build(). Controls of views not yet built come back from ifBuilt() as null and are
// skipped, and asking for them this way does not build their view.
void MainWindowControls::arrange()
{
    // Later in the design lies above: raising each built control in design order rebuilds the
    // stacking whatever order the views were built in.
    QList<QWidget*> design;
    for (const LabelDesign& label : labelDesigns())
        design << (this->*label.member).ifBuilt();
    design << bt_busca_prd_nome.ifBuilt() << ed_cod_ent.ifBuilt() << vr_unitario.ifBuilt() << marca.ifBuilt()
           << prox.ifBuilt() << volta.ifBuilt() << anterior.ifBuilt() << desc.ifBuilt() << Memo1.ifBuilt()
           << StatusBar1;
    // raise() puts a widget above all its siblings, so the last one raised ends on top: the status
    // bar, then Memo1 over every control of the other views.
    for (QWidget* control : design) {
        if (control)
            control->raise();
    }

    // Among the visible and enabled controls: price, brand, Próximo, Anterior, Voltar in the product
    // view; the code or name, then "Buscar produto" in the search view.
    QWidget* previous = nullptr;
    // Links each built control to the one built before it in this list. With only the search view
    // built, ed_cod_ent is the first found and the single link goes from it to bt_busca_prd_nome.
    // With more views built the chain runs across them, and Qt passes over the hidden controls
    // when Tab is pressed. The casts give the list one element type.
    for (QWidget* control : {static_cast<QWidget*>(vr_unitario.ifBuilt()), static_cast<QWidget*>(marca.ifBuilt()),
                             static_cast<QWidget*>(prox.ifBuilt()), static_cast<QWidget*>(anterior.ifBuilt()),
                             static_cast<QWidget*>(volta.ifBuilt()), static_cast<QWidget*>(desc.ifBuilt()),
                             static_cast<QWidget*>(Memo1.ifBuilt()), static_cast<QWidget*>(ed_cod_ent.ifBuilt()),
                             static_cast<QWidget*>(bt_busca_prd_nome.ifBuilt())}) {
        if (!control)
            continue;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// These are the labels viewOf assigns to no lazy view; build() shows them through this list, so a
// header label left out here would stay hidden.
QList<QLabel*> MainWindowControls::headerLabels() const
{
    return {fornecedor, cidade, processo, tipo, cnpj_cpf};
}

// Holds the same controls that the constructor binds to the product view. A control added to that
// view has to be added here too, or code that goes through this list will pass it by.
QList<QWidget*> MainWindowControls::productViewControls() const
{
    return {desc,      l_cod,       cod,     l_prod, prod,       l_un,     unid, l_quan, quant,   l_vr_unitario,
            Cont_prod, vr_unitario, l_marca, marca,  l_vr_total, vr_total, prox, volta,  anterior};
}

// Copies the pointers as they stand at the call, so it is useful only once the actions have been
// assigned.
QList<QAction*> MainWindowControls::topLevelItems() const
{
    return {Cotao1, Relatrios1, Recomear1, Fornecedor1, Ajuda1, Sair1};
}
