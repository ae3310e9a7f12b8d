#pragma once

#include <QString>
#include <QStringList>

class Prompter;
class QWidget;
struct RecordedReport;

// Who the proposal is from and for which process, as the bid's header says.
struct SigningContext
{
    QString processo;
    QString fornecedorCnpjCpf;
    // The signed PDF's document title; the printing job's when empty.
    QString title;
};

// The signing windows come with NSS and poppler, whose loading alone took a sixth of the
// program's start-up: they live in a module loaded the first time a preview asks.
struct SigningFunctions
{
    // Set to kSigningFunctionsVersion: a module left over from another build is refused.
    int version;
    // Why no signing at all can be offered, not even from a certificate file: empty when it can.
    QString (*unavailable)();
    // "Salvar PDF assinado…"; returns the path written, or an empty text.
    QString (*saveSignedPdf)(const RecordedReport& report, const SigningContext& context, const QString& fileName,
                             Prompter& prompter, QWidget* parent);
};

inline constexpr int kSigningFunctionsVersion = 1;
// The module's file name and the C function it offers its functions through.
inline constexpr char kSigningModuleFile[] = "cotacao-assinatura.so";
inline constexpr char kSigningModuleEntry[] = "cotacaoSigningFunctions";

// The signing functions, the module loaded on the first call: null where it is missing or of
// another build, and `why` then says so, for the user.
const SigningFunctions* signingFunctions(QString* why = nullptr);

// The first of `candidates` that exists, loaded: null where it is not a signing module of this
// build, or where none exists, and `why` then says so.
const SigningFunctions* loadSigningModule(const QStringList& candidates, QString* why);

// A program or test that links the signing windows in uses them instead of a module.
void useSigningFunctions(const SigningFunctions* functions);
