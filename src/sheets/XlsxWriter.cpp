/*
 * Builds a quotation's xlsx file through libxlsxwriter and gives back its bytes, by way of a
 * temporary file. Normally the library writes a skeleton with the headings, the first product, the
 * total and all the settings around them; RowsXml then writes every row and its strings, and
 * withRows() swaps them into the package. Where a text is not plain, or the caller asks for it,
 * the library writes all the rows itself. Both ways must agree on columns, styles, formulas and
 * row heights.
 */
#include "sheets/SheetFormats.h"

#include "common/NativePath.h"
#include "sheets/QuotationSheet.h"
#include "sheets/SheetLimits.h"
#include "sheets/XlsxLibrary.h"
#include "sheets/XmlBytes.h"
#include "sheets/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

// A folder as libxlsxwriter opens it. On Windows the library built with MinGW takes its paths in
// the ANSI code page, where a user's name with other letters is lost: the folder's short name,
// all ASCII, is given instead.
QByteArray libraryPath(const QString& folder)
{
#ifdef Q_OS_WIN
    const std::wstring wide = QDir::toNativeSeparators(folder).toStdWString();
    wchar_t shortName[MAX_PATH];
    const DWORD length = GetShortPathNameW(wide.c_str(), shortName, MAX_PATH);
    // On success the length leaves out the terminating null and is below MAX_PATH; 0 is a failure,
    // and a larger value is the size a longer name would need. Both of those fall back on the
    // folder's own path in the ANSI code page.
    if (length > 0 && length < MAX_PATH)
        return QString::fromWCharArray(shortName, int(length)).toLocal8Bit();
    return folder.toLocal8Bit();
#else
    return nativePath(folder);
#endif
}

constexpr lxw_row_t kMaxXlsxRows = 1048576;
constexpr uint8_t kPaperA4 = 9;

// Column widths in characters, in heading order.
constexpr double kWidths[QuotationSheet::kColumns] = {9, 45, 10, 12, 18, 24, 16, 70};

// True when the library would write the text as it is: no control character it spells as
// "_xHHHH_", nothing over a cell's length, no unpaired surrogate, which UTF-8 cannot carry.
bool plainText(QStringView text)
{
    return text.size() <= SheetLimits::kMaxCellChars && xmlCarries(text);
}

// One text that is not plain is enough to send the whole sheet through the library.
bool plainSheet(const ExportSheet& sheet)
{
    for (const ExportRow& row : sheet.rows) {
        if (!plainText(row.nome) || !plainText(row.unidade) || !plainText(row.marca) || !plainText(row.descricao))
            return false;
    }
    return true;
}

// A number as the library writes it, printf's "%.16G".
void appendLibraryNumber(XmlBytes& out, double value)
{
    char text[40];
    // Infinity and NaN go through printf for its upper-case "INF" and "NAN", which to_chars spells
    // in lower case.
    if (!std::isfinite(value)) {
        out.raw(QByteArrayView(text, std::snprintf(text, sizeof text, "%.16G", value)));
        return;
    }
    // Sixteen significant digits, with a point for decimals whatever the locale: 1234.5 gives
    // "1234.5" and 1e20 gives "1e+20", which the loop turns into "1E+20". The longest result is
    // well under 40 characters, so the error code is not looked at.
    char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 16).ptr;
    for (char* c = text; c != end; ++c) {
        if (*c == 'e')
            *c = 'E';
    }
    out.raw(QByteArrayView(text, end - text));
}

// Calibri 11's line, in points: a description of several lines shows whole, on screen and printed,
// where a program does not size rows by their content when it opens the file.
constexpr int kLineHeight = 15;

// Both ways of writing rows take the height from here. Lines are counted against the description
// column's own width, 70 characters, so a change to that width can change the heights too.
int descriptionRowLines(const ExportRow& product)
{
    return QuotationSheet::descriptionLines(QuotationSheet::cellText(product.descricao), int(kWidths[7]));
}

// The cells of every row, and the shared strings they point at, as the library writes them; its
// own writer prints each cell through fprintf and packs at zlib's default level, most of the
// export's time on a large bid.
class RowsXml
{
public:
    // The library's numbers for the styles, written into each cell's s attribute. They hold only
    // against the styles part of the same workbook.
    struct Styles
    {
        int heading, text, code, quantity, price, brand, total, description;
    };

    // Does all the work: when it returns both buffers are filled, and the two methods below only
    // hand them over. Cells go out row by row, from column A to H, and the strings are numbered in
    // the order they are first met.
    RowsXml(const ExportSheet& sheet, const Styles& styles)
        : m_rows(sheet.rows.size() * 500 + 1024), m_strings(sheet.rows.size() * 150 + 1024)
    {
        const QStringList headings = QuotationSheet::headings();
        // The span covers columns A to H. It is spelled out, so a change in the number of columns
        // must reach it here and in the rows below.
        m_rows.raw("<row r=\"1\" spans=\"1:8\">");
        for (int column = 0; column < QuotationSheet::kColumns; ++column)
            text(1, column, styles.heading, headings.at(column));
        m_rows.raw("</row>");
        // Rows count from 1 in the XML, and the headings took the first; the library's calls in
        // writeRows() count from 0.
        qint64 row = 2;
        for (const ExportRow& product : sheet.rows) {
            m_rows.raw("<row r=\"");
            m_rows.integer(row);
            m_rows.raw("\" spans=\"1:8\"");
            // Three lines give a height of 45 points, marked as custom so that it is kept. A row
            // of one line states none and takes the default.
            const int lines = descriptionRowLines(product);
            if (lines > 1) {
                m_rows.raw(" ht=\"");
                m_rows.integer(lines * kLineHeight);
                m_rows.raw("\" customHeight=\"1\"");
            }
            m_rows.raw(">");
            number(row, 0, styles.code, product.codigo);
            text(row, 1, styles.text, product.nome);
            text(row, 2, styles.text, product.unidade);
            number(row, 3, styles.quantity, product.quant);
            // A price of zero is left blank, not shown as a number. The style still goes out, and
            // with it the unlocked state that lets the cell be filled in.
            if (product.valor == 0)
                blank(row, 4, styles.price);
            else
                number(row, 4, styles.price, product.valor);
            text(row, 5, styles.brand, product.marca);
            start(row, 6, styles.total);
            // A formula carries its last result beside it: in row 2, TRUNC(D2*E2,2) and the
            // product's total. A program that does not calculate shows that value, and XlsxReader
            // reads only that.
            m_rows.raw("><f>TRUNC(D");
            m_rows.integer(row);
            m_rows.raw("*E");
            m_rows.integer(row);
            m_rows.raw(",2)</f><v>");
            appendLibraryNumber(m_rows, product.total);
            m_rows.raw("</v></c>");
            text(row, 7, styles.description, product.descricao);
            m_rows.raw("</row>");
            ++row;
        }
        // `row` now stands one past the last product: 3 products fill rows 2 to 4, so the total
        // goes in row 5 and sums G2:G4. With no products the range would run backwards, G2:G1, and
        // the row is left out.
        if (!sheet.rows.isEmpty()) {
            m_rows.raw("<row r=\"");
            m_rows.integer(row);
            m_rows.raw("\" spans=\"1:8\">");
            text(row, 0, styles.heading, QuotationSheet::totalLabel());
            start(row, QuotationSheet::kTotalColumn, styles.total);
            m_rows.raw("><f>SUM(G2:G");
            m_rows.integer(row - 1);
            m_rows.raw(")</f><v>");
            appendLibraryNumber(m_rows, QuotationSheet::totalOfRows(sheet.rows));
            m_rows.raw("</v></c></row>");
        }
    }

    QByteArray sheetData() { return m_rows.take(); }

    // The counts stand ahead of the strings, so the strings are gathered apart and wrapped here.
    // The first counts the cells that point at a string, the second the different strings: a text
    // found in three cells adds 3 to one and 1 to the other.
    QByteArray sharedStrings()
    {
        const QByteArray strings = m_strings.take();
        XmlBytes out(strings.size() + 512);
        out.raw("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<sst "
                "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"");
        out.integer(m_stringCells);
        out.raw("\" uniqueCount=\"");
        out.integer(m_index.size());
        out.raw("\">");
        out.raw(strings);
        out.raw("</sst>");
        return out.take();
    }

private:
    static bool space(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }

    // Leaves the cell's tag open, for the caller to add a type or close it: row 12, column 4,
    // style 7 give r="E12" s="7". The single letter holds up to column 25, Z.
    void start(qint64 row, int column, int style)
    {
        m_rows.raw("<c r=\"");
        char name[24];
        name[0] = char('A' + column);
        m_rows.raw(QByteArrayView(name, std::to_chars(name + 1, name + sizeof name, row).ptr - name));
        m_rows.raw("\" s=\"");
        m_rows.integer(style);
        m_rows.raw("\"");
    }
    void blank(qint64 row, int column, int style)
    {
        start(row, column, style);
        m_rows.raw("/>");
    }
    void number(qint64 row, int column, int style, double value)
    {
        start(row, column, style);
        m_rows.raw("><v>");
        appendLibraryNumber(m_rows, value);
        m_rows.raw("</v></c>");
    }
    void text(qint64 row, int column, int style, const QString& value)
    {
        // An empty text becomes a blank cell, which keeps its style; it also means that
        // stringIndex() can count on a first and a last character.
        if (value.isEmpty()) {
            blank(row, column, style);
            return;
        }
        start(row, column, style);
        m_rows.raw(" t=\"s\"><v>");
        m_rows.integer(stringIndex(value));
        m_rows.raw("</v></c>");
    }
    // Gives a text's place in the shared strings, adding it on first sight. The index is the
    // table's size before the insert, so the first text gets 0. It must match the text's position
    // in m_strings, which is why the two grow together here and nowhere else.
    qint64 stringIndex(const QString& value)
    {
        ++m_stringCells;
        const auto found = m_index.constFind(value);
        if (found != m_index.constEnd())
            return *found;
        const qint64 index = m_index.size();
        m_index.insert(value, index);
        // Without the attribute, a program may drop white space at either end of the text.
        m_strings.raw(space(value.front()) || space(value.back()) ? "<si><t xml:space=\"preserve\">" : "<si><t>");
        m_strings.libraryText(value);
        m_strings.raw("</t></si>");
        return index;
    }

    // Row elements only; the sheetData tags around them come from the library's part.
    XmlBytes m_rows;
    XmlBytes m_strings;
    QHash<QString, qint64> m_index;
    qint64 m_stringCells = 0;
};

// Makes one file and is then spent: the workbook, worksheet and formats belong to the library and
// are gone once the workbook is closed, and m_status keeps its first error.
class XlsxWriter
{
public:
    explicit XlsxWriter(bool libraryRows) : m_libraryRows(libraryRows) {}
    std::optional<QByteArray> write(const ExportSheet& sheet, QString* error);

private:
    // Passes on the outcome of a library call and keeps the first error for write()'s message.
    // Calls that fail by returning null do not come through here and leave m_status as it was.
    bool check(lxw_error status)
    {
        if (status != LXW_NO_ERROR && m_status == LXW_NO_ERROR)
            m_status = status;
        return status == LXW_NO_ERROR;
    }
    bool writeText(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format);
    bool writeRows(const ExportSheet& sheet, qsizetype count);
    std::optional<QByteArray> withRows(const QByteArray& skeleton, const ExportSheet& sheet,
                                       const RowsXml::Styles& styles, QString* error);
    bool addValidations(lxw_row_t lastRow);

    // The helpers use it unchecked, so write() sets it before calling them.
    const XlsxLibrary* m_lib = nullptr;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_worksheet = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_text = nullptr;
    lxw_format* m_code = nullptr;
    lxw_format* m_quantity = nullptr;
    lxw_format* m_price = nullptr;
    lxw_format* m_brand = nullptr;
    lxw_format* m_total = nullptr;
    lxw_format* m_description = nullptr;
    lxw_error m_status = LXW_NO_ERROR;
    // Has the library write all the rows, whatever their texts.
    bool m_libraryRows = false;
};

bool XlsxWriter::writeText(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format)
{
    // A blank cell still carries its format: a brand left empty must stay unlocked for typing.
    if (text.isEmpty())
        return check(m_lib->worksheet_write_blank(m_worksheet, row, column, format));
    const QByteArray utf8 = QuotationSheet::cellText(text).toUtf8();
    return check(m_lib->worksheet_write_string(m_worksheet, row, column, utf8.constData(), format));
}

// Writes the headings, the first `count` products and the total. The total stands at its final row
// even when `count` is 1 and the rows between are missing. Rows and columns count from 0.
bool XlsxWriter::writeRows(const ExportSheet& sheet, qsizetype count)
{
    const QStringList headings = QuotationSheet::headings();
    for (int column = 0; column < QuotationSheet::kColumns; ++column) {
        if (!writeText(0, lxw_col_t(column), headings.at(column), m_heading) ||
            !check(m_lib->worksheet_set_column(m_worksheet, lxw_col_t(column), lxw_col_t(column), kWidths[column],
                                               nullptr)))
            return false;
    }
    lxw_row_t row = 1;
    for (qsizetype i = 0; i < count; ++i) {
        const ExportRow& product = sheet.rows.at(i);
        // Cell names count rows from 1: the first product, at index 1, gets "=TRUNC(D2*E2,2)".
        const QByteArray formula = QStringLiteral("=TRUNC(D%1*E%1,2)").arg(row + 1).toLatin1();
        // The chain stops at the first call that fails, whose status check() has already kept.
        const bool ok =
            check(m_lib->worksheet_write_number(m_worksheet, row, 0, product.codigo, m_code)) &&
            writeText(row, 1, product.nome, m_text) && writeText(row, 2, product.unidade, m_text) &&
            check(m_lib->worksheet_write_number(m_worksheet, row, 3, product.quant, m_quantity)) &&
            (product.valor == 0 ? check(m_lib->worksheet_write_blank(m_worksheet, row, 4, m_price))
                                : check(m_lib->worksheet_write_number(m_worksheet, row, 4, product.valor, m_price))) &&
            writeText(row, 5, product.marca, m_brand) &&
            check(
                m_lib->worksheet_write_formula_num(m_worksheet, row, 6, formula.constData(), m_total, product.total)) &&
            writeText(row, 7, product.descricao, m_description);
        if (!ok)
            return false;
        const int lines = descriptionRowLines(product);
        if (lines > 1 && !check(m_lib->worksheet_set_row(m_worksheet, row, lines * kLineHeight, nullptr)))
            return false;
        ++row;
    }
    // The total under the products; it also gives the library the sheet's full extent, for the
    // parts written around the rows.
    if (sheet.rows.isEmpty())
        return true;
    // Counted from 0 this is the total's row, and counted from 1 the same number is the last
    // product's: with 3 products, 4 is both the index of row 5 and the end of G2:G4.
    const lxw_row_t totalRow = lxw_row_t(sheet.rows.size() + 1);
    const QByteArray sum = QStringLiteral("=SUM(G2:G%1)").arg(totalRow).toLatin1();
    return writeText(totalRow, 0, QuotationSheet::totalLabel(), m_heading) &&
           check(m_lib->worksheet_write_formula_num(m_worksheet, totalRow, QuotationSheet::kTotalColumn,
                                                    sum.constData(), m_total, QuotationSheet::totalOfRows(sheet.rows)));
}

// Sets the limits and hints for the price and brand columns, from the first product to `lastRow`,
// counted from 0. It needs at least one product: with none the range would run from 1 back to 0.
bool XlsxWriter::addValidations(lxw_row_t lastRow)
{
    // The structs below only borrow these texts as pointers, so the byte arrays must stay in scope
    // until the calls at the end; a toUtf8() put straight into a struct would leave it dangling.
    const QByteArray priceTitle = QuotationSheet::priceTitle().toUtf8();
    const QByteArray priceMessage = QuotationSheet::priceMessage().toUtf8();
    const QByteArray priceError = QuotationSheet::priceErrorMessage().toUtf8();
    lxw_data_validation price{};
    // A price may have decimals and may be zero, but not negative.
    price.validate = LXW_VALIDATION_TYPE_DECIMAL;
    price.criteria = LXW_VALIDATION_CRITERIA_GREATER_THAN_OR_EQUAL_TO;
    price.value_number = 0;
    price.input_title = const_cast<char*>(priceTitle.constData());
    price.input_message = const_cast<char*>(priceMessage.constData());
    price.error_title = const_cast<char*>(priceTitle.constData());
    price.error_message = const_cast<char*>(priceError.constData());

    const QByteArray brandTitle = QuotationSheet::brandTitle().toUtf8();
    const QByteArray brandMessage = QuotationSheet::brandMessage().toUtf8();
    const QByteArray brandError = QuotationSheet::brandErrorMessage().toUtf8();
    lxw_data_validation brand{};
    // Here the number is compared with the length of the text, not with its value.
    brand.validate = LXW_VALIDATION_TYPE_LENGTH;
    brand.criteria = LXW_VALIDATION_CRITERIA_LESS_THAN_OR_EQUAL_TO;
    brand.value_number = QuotationSheet::kMaxBrandChars;
    brand.input_title = const_cast<char*>(brandTitle.constData());
    brand.input_message = const_cast<char*>(brandMessage.constData());
    brand.error_title = const_cast<char*>(brandTitle.constData());
    brand.error_message = const_cast<char*>(brandError.constData());

    return check(m_lib->worksheet_data_validation_range(m_worksheet, 1, QuotationSheet::kPriceColumn, lastRow,
                                                        QuotationSheet::kPriceColumn, &price)) &&
           check(m_lib->worksheet_data_validation_range(m_worksheet, 1, QuotationSheet::kBrandColumn, lastRow,
                                                        QuotationSheet::kBrandColumn, &brand));
}

// Sets up the workbook, fills it, collects the style numbers, closes it and reads the file back;
// the order matters, as each step uses what the one before left. `error` must point at a string,
// for it is written without a check.
std::optional<QByteArray> XlsxWriter::write(const ExportSheet& sheet, QString* error)
{
    if (sheet.rows.size() >= qsizetype(kMaxXlsxRows)) {
        *error = QStringLiteral("a planilha xlsx comporta no máximo 1.048.575 produtos");
        return std::nullopt;
    }
    m_lib = xlsxLibrary(error);
    if (!m_lib)
        return std::nullopt;
    // The library writes to a path only: a private folder keeps the file from other users and
    // takes its own temporary files with it.
    // Named in ASCII: on Windows the library opens its files through the ANSI code page.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/cotacao-xlsx-XXXXXX"));
    if (!folder.isValid()) {
        *error = QStringLiteral("não foi possível criar uma pasta temporária: %1").arg(folder.errorString());
        return std::nullopt;
    }
    // Stays in scope until the workbook is closed, as the options hold a pointer into it.
    const QByteArray tmpdir = libraryPath(folder.path());
    const QByteArray path = tmpdir + "/cotacao.xlsx";
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    m_workbook = m_lib->workbook_new_opt(path.constData(), &options);
    if (!m_workbook) {
        *error = QStringLiteral("não foi possível iniciar a planilha xlsx (memória insuficiente)");
        return std::nullopt;
    }
    // The library writes the parts around the rows from the first product's row; the rows and
    // their strings are written here. A text the library would spell differently goes all through it.
    const bool rowsHere = !m_libraryRows && !sheet.rows.isEmpty() && plainSheet(sheet);
    // One product is enough for each column's style to be used and so numbered: with 500 products
    // the library still writes only the headings, one row and the total.
    const qsizetype libraryRows = rowsHere ? 1 : sheet.rows.size();
    const QByteArray sheetName = QuotationSheet::sheetName().toUtf8();
    m_worksheet = m_lib->workbook_add_worksheet(m_workbook, sheetName.constData());
    lxw_format** formats[] = {&m_heading, &m_text, &m_code, &m_quantity, &m_price, &m_brand, &m_total, &m_description};
    // From here to workbook_close() nothing returns early, or the workbook would never be freed; a
    // failure is carried along in `ok`.
    bool ok = m_worksheet != nullptr;
    for (lxw_format** format : formats) {
        *format = ok ? m_lib->workbook_add_format(m_workbook) : nullptr;
        ok = ok && *format;
    }
    // Entered only with the worksheet and all the formats in hand, as the setters below return no
    // status.
    if (ok) {
        m_lib->format_set_bold(m_heading);
        m_lib->format_set_text_wrap(m_heading);
        m_lib->format_set_align(m_heading, LXW_ALIGN_VERTICAL_TOP);
        for (lxw_format* format : {m_text, m_code, m_quantity, m_price, m_brand, m_total})
            m_lib->format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        // Number formats are given in the file's neutral form, comma for thousands and point for
        // decimals; the program that opens it shows the user's own signs.
        m_lib->format_set_num_format(m_code, "0");
        m_lib->format_set_num_format(m_quantity, "#,##0.###");
        m_lib->format_set_num_format(m_price, "#,##0.0000");
        // Price and brand are the only formats unlocked, so under the protection set further down
        // only cells of those two columns can be typed in.
        m_lib->format_set_unlocked(m_price);
        // Held as text, so that a brand typed as "007" keeps its zeros.
        m_lib->format_set_num_format(m_brand, "@");
        m_lib->format_set_unlocked(m_brand);
        m_lib->format_set_num_format(m_total, "#,##0.00");
        m_lib->format_set_text_wrap(m_description);
        m_lib->format_set_align(m_description, LXW_ALIGN_VERTICAL_TOP);

        // Kept in variables because the properties hold pointers to them until the call below.
        const QByteArray title = QuotationSheet::title(sheet.processo).toUtf8();
        const QByteArray subject = sheet.comprador.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        properties.subject = const_cast<char*>(subject.constData());
        // The validations reach the last product even when the library writes only the first:
        // withRows() keeps what its part says around the rows.
        ok = check(m_lib->workbook_set_properties(m_workbook, &properties)) && writeRows(sheet, libraryRows) &&
             (sheet.rows.isEmpty() || addValidations(lxw_row_t(sheet.rows.size())));
        m_lib->worksheet_freeze_panes(m_worksheet, 1, 0);
        // Printed on A4 across, one page wide, the headings on every page.
        m_lib->worksheet_set_landscape(m_worksheet);
        m_lib->worksheet_set_paper(m_worksheet, kPaperA4);
        // The 0 leaves the number of pages down the sheet open.
        m_lib->worksheet_fit_to_pages(m_worksheet, 1, 0);
        ok = ok && check(m_lib->worksheet_repeat_rows(m_worksheet, 0, 0));
        // From the headings to the last product: with 5 products, rows 0 to 5. The total, at 6,
        // stays out, so that sorting and filtering do not take it for a product.
        if (ok && !sheet.rows.isEmpty())
            ok = check(m_lib->worksheet_autofilter(m_worksheet, 0, 0, lxw_row_t(sheet.rows.size()),
                                                   lxw_col_t(QuotationSheet::kColumns - 1)));
        // No password: the protection only keeps the supplier from typing over what is not theirs;
        // sorting, filtering and widening columns stay theirs to do.
        lxw_protection protection{};
        protection.sort = 1;
        protection.autofilter = 1;
        protection.format_columns = 1;
        protection.format_rows = 1;
        m_lib->worksheet_protect(m_worksheet, nullptr, &protection);
    }
    // The library numbers a style when it first writes a cell of it, row by row from the top: asked
    // in that same order (an unused style asked would get a number too), before it frees them.
    RowsXml::Styles styles{};
    // Needed only where RowsXml writes the cells; otherwise the numbers stay 0 and are not used.
    if (ok && rowsHere) {
        styles.heading = m_lib->lxw_format_get_xf_index(m_heading);
        styles.code = m_lib->lxw_format_get_xf_index(m_code);
        styles.text = m_lib->lxw_format_get_xf_index(m_text);
        styles.quantity = m_lib->lxw_format_get_xf_index(m_quantity);
        styles.price = m_lib->lxw_format_get_xf_index(m_price);
        styles.brand = m_lib->lxw_format_get_xf_index(m_brand);
        styles.total = m_lib->lxw_format_get_xf_index(m_total);
        styles.description = m_lib->lxw_format_get_xf_index(m_description);
    }
    // Closing frees the workbook whatever happened before, and writes the file only then.
    const lxw_error closed = m_lib->workbook_close(m_workbook);
    // A failure without a status came from a worksheet or format that was null, reported as lack
    // of memory.
    if (!ok || !check(closed)) {
        *error = m_status != LXW_NO_ERROR
                     ? QStringLiteral("não foi possível gerar a planilha xlsx: %1")
                           .arg(QString::fromUtf8(m_lib->lxw_strerror(m_status)))
                     : QStringLiteral("não foi possível gerar a planilha xlsx (memória insuficiente)");
        return std::nullopt;
    }
    // Declared after `folder` and so destroyed before it: the file is closed by the time the
    // folder is removed, which Windows requires.
    QFile file(fromNativePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("não foi possível ler a planilha xlsx gerada: %1").arg(file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    // readAll() reports no error of its own, so a read cut short shows only in the size.
    if (bytes.size() != file.size()) {
        *error = QStringLiteral("não foi possível ler a planilha xlsx gerada: %1").arg(file.errorString());
        return std::nullopt;
    }
    // The library wrote every row, or there are no products: nothing to replace.
    if (!rowsHere)
        return bytes;
    return withRows(bytes, sheet, styles, error);
}

// The library's file with its rows and shared strings replaced by the whole sheet's, packed again
// in the same order. The big parts go at zlib's fastest level.
std::optional<QByteArray> XlsxWriter::withRows(const QByteArray& skeleton, const ExportSheet& sheet,
                                               const RowsXml::Styles& styles, QString* error)
{
    const QString failed = QStringLiteral("não foi possível gerar a planilha xlsx (memória insuficiente)");
    ZipReader library;
    if (!library.open(skeleton)) {
        *error = failed;
        return std::nullopt;
    }
    // Built once, ahead of the loop: the rows and the shared strings must come from the same
    // object, as the indexes in one fit only the other.
    RowsXml rows(sheet, styles);
    ZipWriter zip;
    // Parts other than the two named below go over unchanged, the styles among them, so the style
    // numbers given to RowsXml still hold.
    for (const QString& name : library.names()) {
        std::optional<QByteArray> part = library.read(name);
        if (!part) {
            *error = failed;
            return std::nullopt;
        }
        // zlib's default level, for the small parts.
        int level = -1;
        if (name == QLatin1String("xl/worksheets/sheet1.xml")) {
            const QByteArray open = "<sheetData>";
            const qsizetype start = part->indexOf(open);
            // Without an opening tag `start` is -1 and what this search finds does not matter, as
            // both are tested together.
            const qsizetype end = part->indexOf("</sheetData>", start);
            if (start < 0 || end < 0) {
                *error = failed;
                return std::nullopt;
            }
            const QByteArray data = rows.sheetData();
            QByteArray whole;
            whole.reserve(part->size() + data.size());
            // Keeps the part through the opening tag, which is 11 characters long, and from the
            // closing tag on: with the opening at 400, bytes 0 to 410 come before the new rows.
            // The column widths ahead of the rows and the validations, filter and protection after
            // them stay the library's.
            whole.append(QByteArrayView(*part).first(start + open.size()))
                .append(data)
                .append(QByteArrayView(*part).sliced(end));
            part = std::move(whole);
            level = Z_BEST_SPEED;
        } else if (name == QLatin1String("xl/sharedStrings.xml")) {
            // Replaced whole, not added to: RowsXml's table already holds the headings, the first
            // product's texts and the total's label.
            part = rows.sharedStrings();
            level = Z_BEST_SPEED;
        }
        if (!zip.addDeflated(name, *part, level)) {
            *error = failed;
            return std::nullopt;
        }
    }
    return zip.finish();
}

} // namespace

// RowsXml writes the rows wherever the texts allow it.
std::optional<QByteArray> writeXlsx(const ExportSheet& sheet, QString* error)
{
    return XlsxWriter(false).write(sheet, error);
}

// Gives the same sheet with each row written by the library, even where the texts are plain.
std::optional<QByteArray> writeXlsxByLibrary(const ExportSheet& sheet, QString* error)
{
    return XlsxWriter(true).write(sheet, error);
}
