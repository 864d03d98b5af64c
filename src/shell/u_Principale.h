#pragma once

#include <QMainWindow>

/// The main window. Its creation resets the current user, reads the SQL texts of true and
/// false from the settings file and brings the database schema up to date; closing it logs
/// the end of the program and ends the message loop.
class Tform_Principale : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tform_Principale(QWidget* parent = nullptr);

    /// Runs the database upgrade once; its result is not used and its errors do not stop
    /// the start-up.
    void EseguiAggiornamenti();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void FormCreate();
    void FormClose();
};
