#pragma once

#include "U_kvtdatatypes.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TKVTModificheFinestra;

/// The window of the office's own data: business name, affiliation, address, contacts and the
/// logo printed on the forms. The logo is picked from a PNG or JPEG file; a picture larger than
/// 550 x 100 pixels is scaled down to fit, keeping its proportions, and the picture is stored
/// with the office's row (the file's path is kept beside it). Reading and writing go through
/// TKVTAzienda; only an administrator may change the data (the logic refuses anyone else, the
/// window disables Salva for them). The business name box is empty until the office enters it
/// ("Ragione sociale" is only its hint). Enter in a box saves nothing; closing the window with
/// changes not saved (Esc, its close button) asks first, "Annulla" closes without saving.
class Tform_Azienda_DatiAzienda : public QDialog
{
    Q_OBJECT

  public:
    explicit Tform_Azienda_DatiAzienda(QWidget* parent = nullptr);

    /// Puts the texts into their boxes and shows the logo: the stored picture, or for a row
    /// that has only a path the picture of that file (none, without a message, when it cannot
    /// be read).
    void MostraAzienda(const SKVTDatiAzienda& azienda);
    /// The office record as the window shows it, logo picture included.
    SKVTDatiAzienda LeggiAzienda() const;
    /// Takes the logo from a picture file (PNG or JPEG), scaled down to 550 x 100 pixels when
    /// larger. False, with an error message and the logo unchanged, when the file is no
    /// readable PNG or JPEG picture.
    bool ImpostaLogoDaFile(const QString& percorso);

    /// The largest logo, in pixels.
    static constexpr int LarghezzaLogo = 550;
    static constexpr int AltezzaLogo = 100;

    QLabel* label_title = nullptr;
    QLineEdit* edit_RagioneSociale = nullptr;
    QLineEdit* edit_Convenzionata = nullptr;
    QLineEdit* edit_Indirizzo = nullptr;
    QLineEdit* edit_Citta = nullptr;
    QLineEdit* edit_Cap = nullptr;
    QComboBox* combo_Provincia = nullptr;
    QLineEdit* edit_Telefono = nullptr;
    QLineEdit* edit_Email = nullptr;
    QLineEdit* edit_Logo = nullptr;
    QPushButton* Button3 = nullptr;
    QFrame* panel_logo = nullptr;
    QLabel* imLogo = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QAction* aSalva = nullptr;
    QAction* aAnnulla = nullptr;
    QAction* aSfogliaLogo = nullptr;

  public Q_SLOTS:
    /// Stores the data and closes the window; a save that fails is shown and the window stays.
    void aSalvaExecute();
    void aAnnullaExecute();
    /// Lets the user pick the logo file ("Apri logo Azienda").
    void aSfogliaLogoExecute();
    /// A path typed into the logo box takes that file's picture; an emptied box, no logo.
    void edit_LogoExit();

  protected:
    void showEvent(QShowEvent* evento) override;

  private:
    void MostraLogo();

    QByteArray m_logo;      ///< the logo picture as stored (PNG), empty for none
    QString m_percorsoLogo; ///< the file the logo shown was taken from
    bool m_inizializzata = false;
    /// The office as shown when the window opened: what differs from it is not saved.
    SKVTDatiAzienda m_mostrata;
    TKVTModificheFinestra* m_modifiche = nullptr;
};
