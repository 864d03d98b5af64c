#pragma once

#include <QObject>
#include <QPair>
#include <QStringList>
#include <QTimer>

/// Drives the program's own windows in the tests, as a user at the keyboard would: every few
/// milliseconds it looks at the visible windows and acts on the login, change-password and
/// main windows as told. Windows are recognised by class and component names.
class KVTPilotaFinestre : public QObject
{
public:
    KVTPilotaFinestre();

    /// Name and password typed into each login window shown, in order; once used up, Esci.
    QList<QPair<QString, QString>> Login;
    /// New password typed twice into each change-password window shown, in order; once used
    /// up, Annulla.
    QStringList NuovePassword;
    /// The main window is closed as soon as it shows (its caption is recorded first).
    bool ChiudiPrincipale = true;
    /// When a window of this class shows, the system's termination request arrives (the
    /// application's tag 2, every window closed).
    QString TerminaSu;
    /// When set, a picture of each login and change-password window is saved into the
    /// build's "test-artifacts" folder, as "<prefix>_login_<n>" / "<prefix>_password_<n>",
    /// once the texts are typed and before the button is pressed.
    QString PrefissoSchermate;

    // Recorded.
    int LoginMostrati = 0;
    int CambiMostrati = 0;
    int PrincipaliMostrati = 0;
    QStringList TitoliPrincipale;

private:
    void Passo();

    QTimer m_timer;
};
