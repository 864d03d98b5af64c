#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

/// Opens the working windows of the program by class name, one window per class: a window of
/// that class already open is brought to the front instead of opening a second one. A new
/// window gets the common caption "Mirtane & GRUV  " and its subtitle in its header label
/// `label_title`, is centred on the screen, frees itself when closed and is shown modeless or
/// modal as its class requires (user management, Access import and mail settings are modal).
///
/// The classes that can be opened by name are fixed (Classi()); the windows this build holds are
/// registered with one line each in RegistraFinestre (U_kvtformsmanager.cpp). A class of the
/// list whose window is not registered cannot be opened yet: Disponibile() says so, and the
/// main window shows its command disabled.
///
/// The manager keeps no reference to the windows: it finds them among the application's
/// windows by class name. The main window owns the only instance.
class TKVTFormsManager
{
public:
    /// Builds a window of one class; `genitore` is the main window (the window is a window of
    /// its own all the same).
    using Fabbrica = std::function<QWidget*(QWidget* genitore)>;

    /// `principale`: the main window, parent of the windows opened here (they close with it).
    explicit TKVTFormsManager(QWidget* principale = nullptr);

    /// Brings the open window of that class to the front, or opens a new one; for a name that
    /// is not a registered class shows "Form <name> inesistente" and opens nothing. The name
    /// is compared exactly, letter case included. A modal window returns when it has closed.
    /// Exceptions of a window's constructor reach the caller.
    void MostraForm(const QString& nome);
    /// True when a window of exactly that class is open (closed windows are not counted).
    bool FormAperta(const QString& nome) const;
    /// Brings every open window of that class to the front; a minimised one comes back as it was
    /// (maximised when it was maximised).
    void PortaInPrimoPiano(const QString& nome) const;

    /// True when the window of that class is registered, so MostraForm opens it.
    static bool Disponibile(const QString& nome);
    /// The class names that can be opened by name, in the order of the list.
    static QStringList Classi();
    /// The subtitle of a class of the list ("Log di Sistema"); empty for any other name.
    static QString Sottotitolo(const QString& nome);
    /// True for the classes shown modal.
    static bool Modale(const QString& nome);

    /// Registers the window of a class of the list; a name outside the list is ignored (false).
    /// A later registration of the same name replaces the earlier one.
    static bool Registra(const QString& nome, Fabbrica fabbrica);
    /// Registers a window class by its own class name: Registra<Tform_KVTLog>().
    template <class T>
    static bool Registra()
    {
        return Registra(QString::fromLatin1(T::staticMetaObject.className()),
                        [](QWidget* genitore) -> QWidget* { return new T(genitore); });
    }
    /// Removes a registration (tests that stand in for a window not in this build).
    static void Annulla(const QString& nome);

private:
    QWidget* m_principale;
};
