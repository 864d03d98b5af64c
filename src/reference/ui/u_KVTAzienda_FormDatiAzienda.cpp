/*
 * Edits the office's own record. On first show the record is loaded through TKVTAzienda, put into
 * the boxes by MostraAzienda, and read back at once into m_mostrata. TKVTModificheFinestra
 * compares LeggiAzienda with m_mostrata to tell whether anything is unsaved. The logo lives as PNG
 * bytes in m_logo, with the file it came from in m_percorsoLogo. LogoDaFile turns a file into
 * those bytes, ImpostaLogoDaFile and edit_LogoExit replace them, and MostraLogo paints them. Salva
 * and Annulla both call Termina before close, so closing the window after either of them does not
 * ask about changes.
 */
#include "u_KVTAzienda_FormDatiAzienda.h"

#include "u_KVTApplicazione.h"
#include "u_KVTAzienda.h"
#include "u_KVTIni.h"
#include "u_KVTInterazione.h"
#include "u_KVTLuoghi.h"
#include "u_KVTModificheFinestra.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtilsQt.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
/// The picture of a logo file, as it is stored: PNG, at most 550 x 100 pixels. Empty when the
/// file is no readable PNG or JPEG picture.
QByteArray LogoDaFile(const QString& percorso)
{
    // format() reports the format the reader detects for the file. Only "png" and "jpeg" go on, so
    // a GIF or BMP file, or a missing file, returns an empty array.
    QImageReader lettore(percorso);
    // Applies the orientation stored in the picture, so a rotated photo is read upright before its
    // size is checked.
    lettore.setAutoTransform(true);
    const QByteArray formato = lettore.format();
    if (formato != "png" && formato != "jpeg")
        return QByteArray();
    QImage immagine = lettore.read();
    if (immagine.isNull())
        return QByteArray();
    // Only larger pictures are scaled, never enlarged. For example, 1100 x 200 becomes 550 x 100,
    // 1000 x 100 becomes 550 x 55, and 400 x 80 stays as it is.
    if (immagine.width() > Tform_Azienda_DatiAzienda::LarghezzaLogo ||
        immagine.height() > Tform_Azienda_DatiAzienda::AltezzaLogo)
        immagine = immagine.scaled(Tform_Azienda_DatiAzienda::LarghezzaLogo, Tform_Azienda_DatiAzienda::AltezzaLogo,
                                   Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The picture is always encoded as PNG, whatever the source format, so MostraLogo can always
    // decode it as "PNG".
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    immagine.save(&buffer, "PNG");
    return png;
}
} // namespace

Tform_Azienda_DatiAzienda::Tform_Azienda_DatiAzienda(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("form_Azienda_DatiAzienda"));
    setWindowTitle(QStringLiteral("Mirtane & GRUV  "));
    setMinimumSize(600, 473);

    auto* principale = new QVBoxLayout(this);
    principale->setContentsMargins(0, 0, 0, 8);
    principale->addWidget(KVTTestataFinestra(this, QStringLiteral("Anagrafica Azienda"), &label_title));

    aSalva = new QAction(QStringLiteral("&Salva"), this);
    aSalva->setObjectName(QStringLiteral("aSalva"));
    connect(aSalva, &QAction::triggered, this, &Tform_Azienda_DatiAzienda::aSalvaExecute);
    aAnnulla = new QAction(QStringLiteral("&Annulla"), this);
    aAnnulla->setObjectName(QStringLiteral("aAnnulla"));
    connect(aAnnulla, &QAction::triggered, this, &Tform_Azienda_DatiAzienda::aAnnullaExecute);
    aSfogliaLogo = new QAction(QStringLiteral("..."), this);
    aSfogliaLogo->setObjectName(QStringLiteral("aSfogliaLogo"));
    connect(aSfogliaLogo, &QAction::triggered, this, &Tform_Azienda_DatiAzienda::aSfogliaLogoExecute);

    auto* campi = new QGridLayout();
    campi->setContentsMargins(12, 8, 12, 0);
    edit_RagioneSociale = KVTNuovoCampo(this, QStringLiteral("edit_RagioneSociale"));
    edit_RagioneSociale->setPlaceholderText(QStringLiteral("Ragione sociale"));
    edit_Convenzionata = KVTNuovoCampo(this, QStringLiteral("edit_Convenzionata"));
    edit_Indirizzo = KVTNuovoCampo(this, QStringLiteral("edit_Indirizzo"));
    edit_Citta = KVTNuovoCampo(this, QStringLiteral("edit_Citta"));
    edit_Cap = KVTNuovoCampo(this, QStringLiteral("edit_Cap"));
    // The postal code box goes through FiltroTesto with Cifre and 5.
    FiltroTesto(edit_Cap, TKVTValidatoreTesto::Cifre, 5);
    combo_Provincia = KVTNuovaCombo(this, QStringLiteral("combo_Provincia"), false);
    edit_Telefono = KVTNuovoCampo(this, QStringLiteral("edit_Telefono"));
    edit_Email = KVTNuovoCampo(this, QStringLiteral("edit_Email"));
    edit_Logo = KVTNuovoCampo(this, QStringLiteral("edit_Logo"));
    Button3 = KVTPulsanteAzione(aSfogliaLogo, this, QStringLiteral("Button3"));
    Button3->setToolTip(QStringLiteral("Scegli il file del logo"));
    campi->addWidget(KVTEtichettaGrassetto(QStringLiteral("Ragione sociale"), this), 0, 0, 1, 4);
    campi->addWidget(edit_RagioneSociale, 1, 0, 1, 4);
    campi->addWidget(KVTEtichettaGrassetto(QStringLiteral("Convenzionata con"), this), 2, 0, 1, 4);
    campi->addWidget(edit_Convenzionata, 3, 0, 1, 4);
    campi->addWidget(new QLabel(QStringLiteral("Indirizzo"), this), 4, 0, 1, 4);
    campi->addWidget(edit_Indirizzo, 5, 0, 1, 4);
    campi->addWidget(new QLabel(QStringLiteral("Città"), this), 6, 0);
    campi->addWidget(new QLabel(QStringLiteral("CAP"), this), 6, 1);
    campi->addWidget(new QLabel(QStringLiteral("Prov"), this), 6, 2);
    campi->addWidget(edit_Citta, 7, 0);
    campi->addWidget(edit_Cap, 7, 1);
    campi->addWidget(combo_Provincia, 7, 2);
    campi->addWidget(new QLabel(QStringLiteral("Telefono"), this), 8, 0);
    campi->addWidget(new QLabel(QStringLiteral("E-Mail"), this), 8, 1, 1, 3);
    campi->addWidget(edit_Telefono, 9, 0);
    campi->addWidget(edit_Email, 9, 1, 1, 3);
    campi->addWidget(new QLabel(QStringLiteral("Logo"), this), 10, 0, 1, 4);
    auto* logo = new QHBoxLayout();
    logo->addWidget(edit_Logo, 1);
    logo->addWidget(Button3);
    campi->addLayout(logo, 11, 0, 1, 4);
    // Stretch 3:1:1:1 gives the city column half of the row, beside CAP and province.
    campi->setColumnStretch(0, 3);
    campi->setColumnStretch(1, 1);
    campi->setColumnStretch(2, 1);
    campi->setColumnStretch(3, 1);
    principale->addLayout(campi);

    // The logo's frame: the size it is printed at.
    auto* riquadro = new QVBoxLayout();
    riquadro->setContentsMargins(12, 8, 12, 0);
    panel_logo = new QFrame(this);
    panel_logo->setObjectName(QStringLiteral("panel_logo"));
    panel_logo->setFrameShape(QFrame::Box);
    // The frame is two pixels larger than the logo for its one-pixel border. imLogo sits at (1, 1)
    // inside the border with exactly the logo's size, so a stored picture is shown at the size it
    // is kept.
    panel_logo->setFixedSize(LarghezzaLogo + 2, AltezzaLogo + 2);
    imLogo = new QLabel(panel_logo);
    imLogo->setObjectName(QStringLiteral("imLogo"));
    imLogo->setGeometry(1, 1, LarghezzaLogo, AltezzaLogo);
    imLogo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    riquadro->addWidget(panel_logo);
    riquadro->addWidget(new QLabel(QStringLiteral("Dimensione massima 550 x 100 pixel"), this));
    principale->addLayout(riquadro);
    principale->addStretch(1);

    auto* pulsanti = new QHBoxLayout();
    pulsanti->setContentsMargins(12, 0, 12, 0);
    pulsanti->addStretch(1);
    Button1 = KVTPulsanteAzione(aAnnulla, this, QStringLiteral("Button1"));
    Button2 = KVTPulsanteAzione(aSalva, this, QStringLiteral("Button2"));
    pulsanti->addWidget(Button1);
    pulsanti->addWidget(Button2);
    principale->addLayout(pulsanti);

    // editingFinished fires on Enter and on leaving the box, so a typed path is taken up either
    // way.
    connect(edit_Logo, &QLineEdit::editingFinished, this, &Tform_Azienda_DatiAzienda::edit_LogoExit);
    edit_RagioneSociale->setFocus();

    // The level is checked once, when the window is built; Annulla stays enabled for everyone.
    const bool consentito = KVTLivelloConsente(TKVTAmbito::TabelleSistema);
    aSalva->setEnabled(consentito);
    aSfogliaLogo->setEnabled(consentito);
    // The lambda compares against m_mostrata, which showEvent fills after loading.
    m_modifiche = new TKVTModificheFinestra(this, [this] { return LeggiAzienda() != m_mostrata; });
}

void Tform_Azienda_DatiAzienda::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // Only the first show loads. A later show, for example after a restore from minimized, keeps
    // what the user has typed.
    if (m_inizializzata)
        return;
    m_inizializzata = true;
    try
    {
        // The provinces are filled before MostraAzienda, so KVTMostraTestoCombo looks for the
        // stored province among the items already there.
        combo_Provincia->clear();
        combo_Provincia->addItems(TKVTLuoghi::Province());
        SKVTDatiAzienda azienda;
        {
            // ufficio exists only inside the braces and is gone before the record is shown.
            TKVTAzienda ufficio;
            azienda = ufficio.Carica();
        }
        MostraAzienda(azienda);
        // m_mostrata is taken from the boxes, not from azienda, so both sides of the comparison
        // are read the same way. A row that has only a path gets its picture from the file;
        // compared with the row's empty LogoImmagine, it would count as changed at once.
        m_mostrata = LeggiAzienda();
        // Only who may save has changes to lose.
        if (KVTLivelloConsente(TKVTAmbito::TabelleSistema))
            m_modifiche->Segna();
        edit_RagioneSociale->setFocus();
    }
    catch (...)
    {
        // Any exception is shown, and the window stays open with whatever was filled before it.
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_Azienda_DatiAzienda::MostraAzienda(const SKVTDatiAzienda& azienda)
{
    edit_RagioneSociale->setText(azienda.RagioneSociale);
    edit_Convenzionata->setText(azienda.Convenzionata);
    edit_Indirizzo->setText(azienda.Indirizzo);
    edit_Citta->setText(azienda.Citta);
    edit_Cap->setText(azienda.Cap);
    KVTMostraTestoCombo(combo_Provincia, azienda.Prov);
    edit_Telefono->setText(azienda.Tel);
    edit_Email->setText(azienda.Email);
    edit_Logo->setText(azienda.Logo);
    // The path is remembered so that a file that fails in ImpostaLogoDaFile can have the last good
    // path put back into the box.
    m_percorsoLogo = azienda.Logo;
    // A row saved before pictures were stored has only the path: its file gives the picture.
    m_logo = azienda.LogoImmagine.isEmpty() && !azienda.Logo.trimmed().isEmpty() ? LogoDaFile(azienda.Logo)
                                                                                 : azienda.LogoImmagine;
    MostraLogo();
}

SKVTDatiAzienda Tform_Azienda_DatiAzienda::LeggiAzienda() const
{
    // The record starts from InizializzaDatiAzienda, so members the window has no box for keep
    // their default values.
    SKVTDatiAzienda azienda = InizializzaDatiAzienda();
    azienda.RagioneSociale = edit_RagioneSociale->text();
    azienda.Convenzionata = edit_Convenzionata->text();
    azienda.Logo = edit_Logo->text();
    azienda.Indirizzo = edit_Indirizzo->text();
    azienda.Cap = edit_Cap->text();
    azienda.Citta = edit_Citta->text();
    azienda.Prov = combo_Provincia->currentText();
    azienda.Email = edit_Email->text();
    azienda.Tel = edit_Telefono->text();
    azienda.LogoImmagine = m_logo;
    return azienda;
}

bool Tform_Azienda_DatiAzienda::ImpostaLogoDaFile(const QString& percorso)
{
    const QByteArray logo = LogoDaFile(percorso);
    if (logo.isEmpty())
    {
        // On failure only the box text goes back to the previous path; m_logo and the picture
        // shown stay as they were.
        KVTInterazione().Messaggio(QStringLiteral("Impossibile leggere l'immagine del logo: scegliere un file PNG o "
                                                  "JPEG"),
                                   TKVTTipoMessaggio::Errore);
        edit_Logo->setText(m_percorsoLogo);
        return false;
    }
    m_logo = logo;
    m_percorsoLogo = percorso;
    edit_Logo->setText(percorso);
    MostraLogo();
    return true;
}

void Tform_Azienda_DatiAzienda::MostraLogo()
{
    // An empty m_logo, or bytes that do not decode, leave the pixmap null, and the label is then
    // hidden.
    QPixmap immagine;
    if (!m_logo.isEmpty())
        immagine.loadFromData(m_logo, "PNG");
    imLogo->setPixmap(immagine);
    imLogo->setVisible(!immagine.isNull());
}

void Tform_Azienda_DatiAzienda::aSalvaExecute()
{
    try
    {
        bool salvata = false;
        {
            TKVTAzienda ufficio;
            // The save result decides whether the window closes.
            salvata = ufficio.Salva(LeggiAzienda());
        }
        // On a failed save the window stays open with the user's edits still in the boxes.
        if (!salvata)
        {
            KVTInterazione().Messaggio(QStringLiteral("ERRORE durante il salvataggio dei dati dell'azienda"),
                                       TKVTTipoMessaggio::Errore);
            return;
        }
        // Termina comes before close, so closing does not ask about changes just stored.
        m_modifiche->Termina();
        close();
    }
    catch (...)
    {
        KVTMostraEccezione(std::current_exception());
    }
}

void Tform_Azienda_DatiAzienda::aAnnullaExecute()
{
    // "Annulla" leaves the changes on purpose.
    m_modifiche->Termina();
    close();
}

void Tform_Azienda_DatiAzienda::aSfogliaLogoExecute()
{
    const QString attuale = edit_Logo->text().trimmed();
    // The dialog opens at the current path, or at the application folder when the box is empty.
    const QString percorso = QFileDialog::getOpenFileName(this, QStringLiteral("Apri logo Azienda"),
                                                          attuale.isEmpty() ? CartellaApplicazione() : attuale,
                                                          QStringLiteral("Immagini PNG o JPEG (*.png *.jpg *.jpeg)"));
    // An empty result means the dialog was cancelled, and nothing changes.
    if (!percorso.isEmpty())
        ImpostaLogoDaFile(percorso);
}

void Tform_Azienda_DatiAzienda::edit_LogoExit()
{
    // A box holding only spaces counts as emptied and removes the logo.
    const QString percorso = edit_Logo->text().trimmed();
    if (percorso.isEmpty())
    {
        m_logo.clear();
        m_percorsoLogo.clear();
        MostraLogo();
    }
    else if (edit_Logo->isModified())
        ImpostaLogoDaFile(percorso);
    // The flag is cleared so that the next exit without typing is ignored.
    edit_Logo->setModified(false);
}
