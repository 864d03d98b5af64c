#pragma once

#include "U_kvtdatatypes.h"
#include "u_KVTOperazioneGiorno.h"
#include "u_KVTRegoleGiorno.h"

#include <QDialog>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;

/// The movement dialog "Modifica movimenti": one bulk operation on the movements of a contract
/// (delete, replace or insert the values of one movement type over a period), asked for by a
/// click in the payslip month page. Five panels stacked from the top: the selection of the
/// contracts, the period, the operation, the movement type and the quantity; the caller hides the
/// ones the user may not change and the dialog closes up around the others.
///
/// The dialog keeps the parameters it received and an edited copy that every control rewrites; OK
/// returns the edited copy, Annulla (or closing the window) the copy with the operation -1. The
/// edited copy is always what the dialog shows, whatever the order the fields were set in: the type
/// shown (the one received until the user picks another) with the operation shown and the time
/// shown. An insert or a delete is of the type shown with the time as its quantity; a replacement
/// keeps the received type, description and quantity as the ones being replaced, and the type
/// shown and the time become the new ones. OK is refused, with a message and the dialog left open,
/// without an operation, without a type (a day's heading gives none), and for a replacement with
/// nothing received to replace. A replacement says before OK what goes and what comes
/// ("Sostituisce 04:00 di LAVORO ORDINARIO con 02:00 di STRAORDINARIO DIURNO +25%"; over a period,
/// only on the days that hold the type); when the type changes, it says that the value clicked will
/// be removed and offers "Inserisci valori", which keeps it and adds the new type beside it. An
/// insert of a whole-day absence says before OK that it replaces the day's work ("Inserisce
/// MATERNITÀ A CARICO INPS, un'assenza dell'intera giornata: sostituisce il LAVORO ORDINARIO del
/// giorno …"), as the month page's rules of a day do (TKVTRegoleGiorno).
/// Quantities are minutes, shown and typed as "HH:MM" (00:00 to 23:59,
/// fractions of a minute dropped). The "Azzerato" box shows only for a type that can be zeroed, with
/// that type's caption; unpaid absence ("ASS") shows how it works: its hours are taken off the
/// day's hours.
class Tform_ModificaDatiCedolino : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_ModificaDatiCedolino(QWidget* parent = nullptr);
    ~Tform_ModificaDatiCedolino() override;

    /// Shows the dialog modally on the parameters, with the panels whose flag is set, and returns
    /// the parameters as the user left them (operation -1 when cancelled). Without the period
    /// panel the dialog names the day it works on under its title ("Giorno: Mercoledì
    /// 12/03/2025"; a longer period "Periodo: dal … al …"). With the period panel and no value
    /// received (the month's title), "Sostituisci valori" is not offered: there is nothing to
    /// replace, and "Inserisci valori" of a whole-day absence replaces the days' work.
    SKVTWizardMovimenti Esegui(const SKVTWizardMovimenti& wizard, bool selezione, bool periodo, bool operazione,
                               bool tipoMovimento, bool quantita);
    /// Fills the controls from the parameters (received and edited copies both set to them).
    void ImpostaControlli(const SKVTWizardMovimenti& wizard);
    /// Rewrites the edited copy from the controls; with `criterio` the selection's description is
    /// looked up again, with `tipoMovimento` the movement-type picker runs first.
    void LeggiControlli(bool criterio, bool tipoMovimento);
    /// Shows the "Azzerato" box, with its caption, exactly for a type that can be zeroed; a hidden
    /// box is cleared.
    void AggiornaAzzerato(const QString& codice);
    /// Why OK cannot give back what the dialog shows: no operation, no type, a replacement of
    /// nothing received; empty when it can.
    QString Mancante() const;

    /// The edited copy as it stands.
    const SKVTWizardMovimenti& Modificato() const { return m_modificato; }

    // Controls --------------------------------------------------------------------------------

    QLabel* label_title = nullptr;
    QLabel* label_giorno = nullptr;
    QFrame* panel_selezione_sorgente = nullptr;
    QComboBox* cb_criterio_selezione = nullptr;
    QLineEdit* edit_elemento_selezionato = nullptr;
    QToolButton* button_selezione = nullptr;
    QFrame* panel_selezione_intervallo = nullptr;
    QDateEdit* dtp_intervallo_dal = nullptr;
    QDateEdit* dtp_intervallo_al = nullptr;
    QFrame* panel_selezione_operazione = nullptr;
    QComboBox* cb_operazione = nullptr;
    /// What a replacement takes away and puts in its place, or what the insert of a whole-day
    /// absence replaces.
    QLabel* label_sostituzione = nullptr;
    /// A replacement by another type removes the value clicked: said, with the way to keep it.
    QLabel* label_avviso_sostituzione = nullptr;
    QPushButton* button_inserisci_valori = nullptr;
    QFrame* panel_selezione_tipo_movimento = nullptr;
    QLineEdit* edit_tipo_movimento = nullptr;
    QToolButton* button_tipomovimento = nullptr;
    QFrame* panel_selezione_quantita = nullptr;
    QTimeEdit* dtp_qta_movimento = nullptr;
    QCheckBox* check_azzerato = nullptr;
    QLabel* label_nota_assenza = nullptr;
    /// Which days of an illness take which sickness code, and the paid days left in the year.
    QLabel* label_nota_malattia = nullptr;
    QPushButton* cmd_annulla = nullptr;
    QPushButton* cmd_ok = nullptr;

    QAction* aCercaPerCriterio = nullptr;
    QAction* aCercaTipoMovimento = nullptr;

    /// The day or period as the dialog names it.
    static QString TestoPeriodo(const QDate& dal, const QDate& al);
    /// What a replacement does, in the words the dialog shows ("Sostituisce 04:00 di LAVORO
    /// ORDINARIO con 02:00 di STRAORDINARIO DIURNO +25%"); empty for what is no replacement.
    static QString TestoSostituzione(const SKVTAnteprimaSostituzione& sostituzione, const QDate& dal, const QDate& al);
    /// What the insert of the whole-day absence `assenza` does to the work `lavoro` of the day
    /// `dal`, or of the working days from `dal` to `al`: it replaces it, with the hours of leave
    /// and absence ("Inserisce MATERNITÀ A CARICO INPS, un'assenza dell'intera giornata: sostituisce
    /// il LAVORO ORDINARIO del giorno e i suoi permessi e assenze a ore.").
    static QString TestoInserimentoIntera(const QString& assenza, const QString& lavoro, const QDate& dal,
                                          const QDate& al);
    /// For a replacement by another type: the value clicked (or the type, over a period) will be
    /// removed, and "Inserisci valori" keeps it; empty otherwise.
    static QString TestoAvvisoSostituzione(const SKVTAnteprimaSostituzione& sostituzione);
    /// The note of the sickness codes (MAL50, MAL100, MAL): which days of an illness take which
    /// code under the collective contract and, for a contract, the paid sickness days of the
    /// year of `giorno` by its seniority on the 1st of that month, those already booked up to
    /// the end of that month and those left.
    static QString TestoNotaMalattia(const SKVTDatiContratto& contratto, const QDate& giorno);

  public Q_SLOTS:
    /// OK: the edited copy read from the controls and given back, unless Mancante says why not.
    void accept() override;

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    /// The five panels, from the top: each built with its controls and returned.
    QFrame* CostruisciSorgente();
    QFrame* CostruisciIntervallo();
    QFrame* CostruisciOperazione();
    QFrame* CostruisciTipoMovimento();
    QFrame* CostruisciQuantita();

    void ControlloCambiato();
    /// What the insert of the type shown replaces, when it is a whole-day absence; empty otherwise.
    QString SostituitoDallInserimento();
    /// The dialog's height closed up around the panels and notes shown.
    void Adatta();
    int MinutiScelti() const;

    SKVTWizardMovimenti m_ricevuto;
    SKVTWizardMovimenti m_modificato;
    /// The type the dialog shows: code and description.
    QString m_codice;
    QString m_descrizione;
    bool m_mostrato = false;
    bool m_caricamento = false;
    /// The rules of a day, read once the dialog needs them.
    std::optional<TKVTRegoleGiorno> m_regole;
};
