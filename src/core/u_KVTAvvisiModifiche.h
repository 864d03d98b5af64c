#pragma once

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>

/// The program's one notice of a changed contract. Every command that changes a contract or its
/// months (the contract's save and deletion, the issue, computation, reopening and deletion of a
/// month, an end recorded or undone) calls KVTAvvisaContrattoModificato once its work is stored;
/// the windows that show a contract (the payslip window, the print window's list, the contracts
/// window while it is not being edited) listen to ContrattoModificato and show the contract as it
/// now is. Only the changes made by this program are told: another workstation's are not (a
/// command refused because another workstation changed the contract is how a window learns of
/// those).
///
/// The notice is delivered on the program's thread, through the event loop, never inside a unit
/// of work or while a command of the user is under way (TKVTAttesaComando): a window that shows
/// the contract anew reads what was committed, with connections of its own, and never inside
/// another command's unit and locks. Notices of one contract given before the first is delivered
/// are delivered once. Without an application object (a helper program) nothing is delivered.
class TKVTAvvisiModifiche : public QObject
{
    Q_OBJECT

  public:
    /// The program's notice.
    static TKVTAvvisiModifiche& Istanza();

    /// Tells the windows that contract `numContratto` changed: once the outermost unit of work of
    /// this thread has committed (nothing when it is rolled back), at once outside a unit. An empty
    /// number tells nothing.
    void Avvisa(const QString& numContratto);

  Q_SIGNALS:
    /// Contract `numContratto` (every revision of it, or its months) changed.
    void ContrattoModificato(const QString& numContratto);

  private:
    TKVTAvvisiModifiche() = default;
    /// Delivers the notice from the event loop, outside any unit of work and command.
    void Consegna(const QString& numContratto);

    /// The contracts whose notice waits to be delivered (a command may commit on another thread).
    QMutex m_mutex;
    QSet<QString> m_inAttesa;
};

/// TKVTAvvisiModifiche::Istanza().Avvisa(numContratto): the line a command that changed a contract
/// writes after its commit.
void KVTAvvisaContrattoModificato(const QString& numContratto);
