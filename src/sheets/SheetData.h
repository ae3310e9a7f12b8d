#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// What the spreadsheet readers give and the writers take. The formats' own code (xlsx, ods, csv)
// knows nothing of products; the export and import commands know nothing of formats.

enum class SheetFormat
{
    Xlsx,
    Ods,
    Csv,
};

// The format a file name asks for by its extension, in any letter case; nullopt for another one.
std::optional<SheetFormat> sheetFormatForFileName(const QString& fileName);

// A cell as another program left it. A formula is read as its cached value.
struct SheetCell
{
    enum class Kind
    {
        Empty,
        Number,
        Text,
        Boolean,
    };
    Kind kind = Kind::Empty;
    double number = 0; // Number; Boolean as 1 or 0
    QString text;      // Text
};

struct SheetRow
{
    int number = 0;         // the row's number as the sheet shows it, from 1
    QList<SheetCell> cells; // from column A; trailing empty cells may be left out
};

struct SheetTable
{
    QString name;
    QList<SheetRow> rows; // in order; rows without any cell may be left out
};

struct SheetDocument
{
    QList<SheetTable> sheets;
    // The document's properties (xlsx docProps/core.xml, ods meta.xml); empty for csv.
    QString title;
    QString subject;
};

// Either the document or, in Portuguese, why the file could not be read ("o arquivo não é uma
// planilha", "a planilha descompactada passa de 256 MB", ...). A reader never throws.
struct SheetReadResult
{
    std::optional<SheetDocument> document;
    QString error;
};

SheetReadResult readSheet(const QByteArray& bytes, SheetFormat format);

// One product of the exported sheet, with the texts and numbers already as they are to appear.
struct ExportRow
{
    qint32 codigo = 0;
    QString nome;
    QString unidade;
    double quant = 0;
    double valor = 0; // 0: the price cell is left empty
    QString marca;
    double total = 0;  // quant × valor cut to two decimals, as the price check prints it
    QString descricao; // the description lines joined by "\n"
};

struct ExportSheet
{
    QString processo;
    QString comprador;
    QList<ExportRow> rows;
};

// The whole file's bytes, or nullopt with the reason in Portuguese in `error`.
std::optional<QByteArray> writeSheet(const ExportSheet& sheet, SheetFormat format, QString* error);
