#include "u_KVTGlobali.h"

SKVTUtente UtenteCorrente;
QString TestoSQLVero;
QString TestoSQLFalso;
int TagApplicazione = 0;
QStringList ListaComuni;
QStringList ListaStati;
QStringList ListaProvince;
