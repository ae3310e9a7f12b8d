#pragma once

#include "common/ProgressReporter.h"
#include "header/SupplierRegistration.h"
#include "ui/mainwindow/MainWindowControls.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class CommandError;
struct CommandContext;
class HiddenFocusGuard;
class Medium;
class PriceMemoryWindows;
class PriceTextRule;
class Prompter;
class ReportSystem;
class SheetCommandWindows;
class ShortcutPriority;
class StatusHints;
class QSessionManager;
class QWidget;
struct dad_prod;
struct QuotationState;
struct ReportHeaderTexts;
struct ReportRun;

// TForm1, the program's only working window. Its four views (header, product, search, help
// overlay) share one client area; a view is the set of controls shown and menu items enabled.
class MainWindow : public QMainWindow, public SupplierAsker
{
    Q_OBJECT

public:
    // Runs FormCreate, which may ask for the supplier before the window is shown.
    MainWindow(QuotationState& state, const Medium& medium, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The progress window is created after this one; until then file phases report to nothing.
    void setProgress(ProgressReporter* progress);
    // The report component every report command runs; the program's windows or a test's recorder.
    void setReportSystem(ReportSystem* reports) { m_reports = reports; }
    // The file dialogs and the import summary of the spreadsheet commands; the window's own unless
    // a test answers them.
    void setSheetWindows(SheetCommandWindows* windows);
    // The windows of "Preços anteriores"; the window's own unless a test answers them.
    void setPriceMemoryWindows(PriceMemoryWindows* windows) { m_priceMemoryWindows = windows; }
    std::optional<SupplierEntry> askSupplier(const QString& nome, const QString& cnpj_cpf) override;

    const MainWindowControls& controls() const { return m_controls; }
    // The client area with the controls of every view built, for callers that look controls up by
    // name. The window's own code keeps to m_client, where a view is built when first needed.
    QWidget* centralWidget();

    // One command from start to end: a failure shows the error box and ends it, nothing escapes to
    // the event loop, and the progress window is closed whatever way the command ends.
    void runCommand(const std::function<void()>& command);

    // Handlers of the window's events, under the system's names.
    void FormCreate();
    void ApplicationEvents1Hint(const QString& hint);
    void Sair1Click();
    void Fornecedor1Click();

    void entra_dados();
    void proxClick();
    void anteriorClick();
    void voltaClick();
    void Cotao2Click();
    void Recomear1Click();

    void vr_unitarioKeyPress(ushort& key);
    // The product about to be left, journaled against a crash; a failure is shown once a visit.
    void journalCurrentProduct();
    // A refused key or paste in the price: a beep, and the reason in the status bar for a while.
    void refusePriceChange(const QString& reason);
    void vr_unitarioChange();
    void marcaKeyPress(ushort& key);
    void marcaChange();

    void Cotaopelocdigo1Click();
    void Cotaopelonome1Click();
    void ed_cod_entKeyPress(ushort& key);
    void bt_busca_prd_nomeClick();

    void Ajuda1Click();
    void Memo1KeyPress(ushort& key);

    void Listagem1Click();
    void Conferncia1Click();
    void Propostafinal1Click();

    void Exportarplanilha1Click();
    void Importarplanilha1Click();
    void Precosanteriores1Click();

    // The system or the session asks the program to end (SIGTERM, SIGHUP, logout). The entries of
    // the product view are saved as "Voltar" saves them, then the window closes. When the save fails
    // the error box and the question of "Voltar" come up if mayAsk allows them; without an OK nothing
    // is discarded and the program stays. Returns whether the program is ending; false while a
    // command runs. A signal that comes while a command runs is taken up when the command is over.
    bool endOnRequest(const std::function<bool()>& mayAsk);
    void endOnSignal();
    void commitDataRequest(QSessionManager& manager);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void scrollWhereTooLarge();
    void installPlatformLayer();
    // The platform layer and the handlers of a view's controls, as soon as they are built.
    void wireView(MainWindowControls::View view);
    // The body of FormCreate.
    void formCreateSteps();
    // The header labels from the record, the help of the first screen.
    void showHeader();
    void routeHints();
    void FormShow();
    void showError(const CommandError& error);
    ProgressReporter& progress() { return *m_progress; }

    // Setting the window's active control: the focus, and a single-line edit's text selected.
    void setActiveControl(QWidget* control);
    void setHint(QWidget* control, const QString& hint);
    void setHeaderViewShown(bool shown);
    void setSearchControlsShown(bool shown);
    dad_prod* currentRow();
    // Saves and shows the header view; see endOnRequest for a failed save. Returns whether the
    // product view was left.
    bool leaveProductView(const std::function<bool()>& mayAsk);
    bool productViewOpen() const;

    // What the commands of src/commands work on, with the progress window as it is now.
    CommandContext commandContext();
    ReportHeaderTexts reportHeader() const;
    // Runs a report command on the report component attached.
    void runReportCommand(void (*command)(const CommandContext&, const ReportRun&));

    enum class SearchKind
    {
        ByCode,
        ByName,
    };
    void hideHelpOverlay();
    void enterSearchView(SearchKind kind);
    void leaveSearchView();

    QuotationState& m_state;
    const Medium& m_medium;
    Prompter& m_prompter;
    NullProgress m_noProgress;
    ProgressReporter* m_progress = &m_noProgress;
    ReportSystem* m_reports = nullptr;
    std::unique_ptr<SheetCommandWindows> m_ownSheetWindows;
    SheetCommandWindows* m_sheetWindows = nullptr;
    std::unique_ptr<PriceMemoryWindows> m_ownPriceMemoryWindows;
    PriceMemoryWindows* m_priceMemoryWindows = nullptr;
    QWidget* m_client = nullptr;
    MainWindowControls m_controls;
    StatusHints* m_hints = nullptr;
    ShortcutPriority* m_shortcuts = nullptr;
    HiddenFocusGuard* m_focusGuard = nullptr;
    PriceTextRule* m_priceRule = nullptr;
    bool m_journalFailureShown = false;
    bool m_hintsRouted = false;
    bool m_shownOnce = false;
    bool m_closeAllowed = false;
    int m_commandDepth = 0;
    bool m_endPending = false;
};
