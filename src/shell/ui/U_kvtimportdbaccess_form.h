#pragma once

#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TKVTImport;

/// The window from which an administrator takes over the database of the earlier program (an
/// Access .mdb file): the file, chosen and read at once (by the program's helper, with the bar
/// showing its tables and "Annulla" ending it; a damaged file is reported with the cause); the
/// processing start month of the
/// workers without an open payslip month; the import mode; the first worker code. The import
/// shows its progress bar, its counter "n di m" and its log lines, and may be cancelled between
/// two workers; at the end the log lines are saved in "Log/LogImport.txt" of the program folder
/// and a message gives the outcome with what was imported and what not.
/// The work is TKVTImport's, which refuses anyone but an administrator. Opened modally by the
/// window manager.
class Tform_KVTImportDBAccess : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_KVTImportDBAccess(QWidget* parent = nullptr);
    ~Tform_KVTImportDBAccess() override;

    /// The file-open dialog "Apri Database" (Access files only); the empty text when cancelled.
    /// Tests put their own choice here.
    std::function<QString(QWidget*)> SceltaFile;

    /// The window's import object (created by the file choice, released at the end of every
    /// import command); null when there is none.
    TKVTImport* Import() const { return m_import.get(); }
    /// Makes an import object already connected the window's own, as a file choice does.
    void ImpostaImport(std::unique_ptr<TKVTImport> import);

    /// The lines of the log box.
    QStringList RigheLog() const;

    QLabel* label_title = nullptr;
    QLineEdit* edit_path_db = nullptr;
    QDateEdit* dtp_data_inizio_elaborazione = nullptr;
    QRadioButton* radio_modo_0 = nullptr;
    QRadioButton* radio_modo_1 = nullptr;
    QButtonGroup* radio_modo_import = nullptr;
    QLineEdit* edit_cod_dip_start = nullptr;
    QLabel* label_num_anagrafiche = nullptr;
    QProgressBar* pg_import = nullptr;
    QPlainTextEdit* memo_log = nullptr;
    QAction* aSfoglia = nullptr;
    QAction* aImporta = nullptr;
    QAction* aAnnullaImport = nullptr;
    QAction* aEsci = nullptr;

  public Q_SLOTS:
    void aSfogliaExecute();
    void aImportaExecute();
    void aAnnullaImportExecute();
    void aEsciExecute();
    /// The date picker always shows the first day of a month.
    void dtp_data_inizio_elaborazioneExit();

    /// While the file is read or the import runs, closing the window (or Esc) asks them to stop
    /// instead.
    void reject() override;

  protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

  private:
    class Progresso;
    class Occupata;
    void Registra(const QString& riga);
    void Rilascia();

    std::unique_ptr<TKVTImport> m_import;
    bool m_occupata = false;
};
