#include "sheets/SheetFormats.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace {

constexpr lxw_row_t kMaxXlsxRows = 1048576;

// Column widths in characters, in heading order.
constexpr double kWidths[ExportLayout::kColumns] = {9, 45, 10, 12, 18, 24, 16, 70};

class XlsxWriter
{
public:
    std::optional<QByteArray> write(const ExportSheet& sheet, QString* error);

private:
    bool check(lxw_error status)
    {
        if (status != LXW_NO_ERROR && m_status == LXW_NO_ERROR)
            m_status = status;
        return status == LXW_NO_ERROR;
    }
    bool writeText(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format);
    bool writeRows(const ExportSheet& sheet);
    bool addValidations(lxw_row_t lastRow);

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
};

bool XlsxWriter::writeText(lxw_row_t row, lxw_col_t column, const QString& text, lxw_format* format)
{
    if (text.isEmpty())
        return check(worksheet_write_blank(m_worksheet, row, column, format));
    const QByteArray utf8 = ExportLayout::cellText(text).toUtf8();
    return check(worksheet_write_string(m_worksheet, row, column, utf8.constData(), format));
}

bool XlsxWriter::writeRows(const ExportSheet& sheet)
{
    const QStringList headings = ExportLayout::headings();
    for (int column = 0; column < ExportLayout::kColumns; ++column) {
        if (!writeText(0, lxw_col_t(column), headings.at(column), m_heading) ||
            !check(worksheet_set_column(m_worksheet, lxw_col_t(column), lxw_col_t(column), kWidths[column], nullptr)))
            return false;
    }
    lxw_row_t row = 1;
    for (const ExportRow& product : sheet.rows) {
        const QByteArray formula = QStringLiteral("=TRUNC(D%1*E%1,2)").arg(row + 1).toLatin1();
        const bool ok =
            check(worksheet_write_number(m_worksheet, row, 0, product.codigo, m_code)) &&
            writeText(row, 1, product.nome, m_text) && writeText(row, 2, product.unidade, m_text) &&
            check(worksheet_write_number(m_worksheet, row, 3, product.quant, m_quantity)) &&
            (product.valor == 0 ? check(worksheet_write_blank(m_worksheet, row, 4, m_price))
                                : check(worksheet_write_number(m_worksheet, row, 4, product.valor, m_price))) &&
            writeText(row, 5, product.marca, m_brand) &&
            check(worksheet_write_formula_num(m_worksheet, row, 6, formula.constData(), m_total, product.total)) &&
            writeText(row, 7, product.descricao, m_description);
        if (!ok)
            return false;
        ++row;
    }
    return true;
}

bool XlsxWriter::addValidations(lxw_row_t lastRow)
{
    const QByteArray priceTitle = ExportPrompts::priceTitle().toUtf8();
    const QByteArray priceMessage = ExportPrompts::priceMessage().toUtf8();
    const QByteArray priceError = ExportPrompts::priceErrorMessage().toUtf8();
    lxw_data_validation price{};
    price.validate = LXW_VALIDATION_TYPE_DECIMAL;
    price.criteria = LXW_VALIDATION_CRITERIA_GREATER_THAN_OR_EQUAL_TO;
    price.value_number = 0;
    price.input_title = const_cast<char*>(priceTitle.constData());
    price.input_message = const_cast<char*>(priceMessage.constData());
    price.error_title = const_cast<char*>(priceTitle.constData());
    price.error_message = const_cast<char*>(priceError.constData());

    const QByteArray brandTitle = ExportPrompts::brandTitle().toUtf8();
    const QByteArray brandMessage = ExportPrompts::brandMessage().toUtf8();
    const QByteArray brandError = ExportPrompts::brandErrorMessage().toUtf8();
    lxw_data_validation brand{};
    brand.validate = LXW_VALIDATION_TYPE_LENGTH;
    brand.criteria = LXW_VALIDATION_CRITERIA_LESS_THAN_OR_EQUAL_TO;
    brand.value_number = ExportLayout::kMaxBrandChars;
    brand.input_title = const_cast<char*>(brandTitle.constData());
    brand.input_message = const_cast<char*>(brandMessage.constData());
    brand.error_title = const_cast<char*>(brandTitle.constData());
    brand.error_message = const_cast<char*>(brandError.constData());

    return check(worksheet_data_validation_range(m_worksheet, 1, ExportLayout::kPriceColumn, lastRow,
                                                 ExportLayout::kPriceColumn, &price)) &&
           check(worksheet_data_validation_range(m_worksheet, 1, ExportLayout::kBrandColumn, lastRow,
                                                 ExportLayout::kBrandColumn, &brand));
}

std::optional<QByteArray> XlsxWriter::write(const ExportSheet& sheet, QString* error)
{
    if (sheet.rows.size() >= qsizetype(kMaxXlsxRows)) {
        *error = QStringLiteral("a planilha xlsx comporta no máximo 1.048.575 produtos");
        return std::nullopt;
    }
    // The library writes to a path only: a private folder keeps the file from other users and
    // takes its own temporary files with it.
    QTemporaryDir folder;
    if (!folder.isValid()) {
        *error = QStringLiteral("não foi possível criar uma pasta temporária: %1").arg(folder.errorString());
        return std::nullopt;
    }
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("cotacao.xlsx")));
    const QByteArray tmpdir = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    m_workbook = workbook_new_opt(path.constData(), &options);
    if (!m_workbook) {
        *error = QStringLiteral("não foi possível iniciar a planilha xlsx (memória insuficiente)");
        return std::nullopt;
    }
    const QByteArray sheetName = ExportLayout::sheetName().toUtf8();
    m_worksheet = workbook_add_worksheet(m_workbook, sheetName.constData());
    lxw_format** formats[] = {&m_heading, &m_text, &m_code, &m_quantity, &m_price, &m_brand, &m_total, &m_description};
    bool ok = m_worksheet != nullptr;
    for (lxw_format** format : formats) {
        *format = ok ? workbook_add_format(m_workbook) : nullptr;
        ok = ok && *format;
    }
    if (ok) {
        format_set_bold(m_heading);
        format_set_text_wrap(m_heading);
        format_set_align(m_heading, LXW_ALIGN_VERTICAL_TOP);
        for (lxw_format* format : {m_text, m_code, m_quantity, m_price, m_brand, m_total})
            format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        format_set_num_format(m_code, "0");
        format_set_num_format(m_quantity, "#,##0.###");
        format_set_num_format(m_price, "#,##0.0000");
        format_set_unlocked(m_price);
        format_set_num_format(m_brand, "@");
        format_set_unlocked(m_brand);
        format_set_num_format(m_total, "#,##0.00");
        format_set_text_wrap(m_description);
        format_set_align(m_description, LXW_ALIGN_VERTICAL_TOP);

        const QByteArray title = ExportLayout::title(sheet.processo).toUtf8();
        const QByteArray subject = sheet.comprador.toUtf8();
        lxw_doc_properties properties{};
        properties.title = const_cast<char*>(title.constData());
        properties.subject = const_cast<char*>(subject.constData());
        ok = check(workbook_set_properties(m_workbook, &properties)) && writeRows(sheet) &&
             (sheet.rows.isEmpty() || addValidations(lxw_row_t(sheet.rows.size())));
        worksheet_freeze_panes(m_worksheet, 1, 0);
        // No password: the protection only keeps the supplier from typing over what is not theirs.
        lxw_protection protection{};
        worksheet_protect(m_worksheet, nullptr, &protection);
    }
    // Closing frees the workbook whatever happened before, and writes the file only then.
    const lxw_error closed = workbook_close(m_workbook);
    if (!ok || !check(closed)) {
        *error = m_status != LXW_NO_ERROR
                     ? QStringLiteral("não foi possível gerar a planilha xlsx: %1")
                           .arg(QString::fromUtf8(lxw_strerror(m_status)))
                     : QStringLiteral("não foi possível gerar a planilha xlsx (memória insuficiente)");
        return std::nullopt;
    }
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("não foi possível ler a planilha xlsx gerada: %1").arg(file.errorString());
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        *error = QStringLiteral("não foi possível ler a planilha xlsx gerada: %1").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<QByteArray> writeXlsx(const ExportSheet& sheet, QString* error)
{
    return XlsxWriter().write(sheet, error);
}
