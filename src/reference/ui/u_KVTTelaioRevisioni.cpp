#include "u_KVTTelaioRevisioni.h"

#include "U_kvtdatatypes.h"
#include "u_KVTInterazione.h"
#include "u_KVTUtilsQt.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

SKVTTelaioRevisioni KVTTelaioRevisioni(QWidget* finestra, QVBoxLayout* principale, const QString& etichettaScelta,
                                       QComboBox* scelta, QComboBox* revisioni, QPushButton* nuova,
                                       const QString& titoloGriglia, const QString& nomeGriglia,
                                       const QString& titoloInserimento, int colonneTitolo)
{
    SKVTTelaioRevisioni telaio;
    telaio.Selezione = new QFrame(finestra);
    telaio.Selezione->setObjectName(QStringLiteral("panel_selezione_intervallo"));
    auto* selezione = new QHBoxLayout(telaio.Selezione);
    selezione->setContentsMargins(8, 4, 8, 4);
    revisioni->setMinimumContentsLength(10);
    selezione->addWidget(new QLabel(etichettaScelta, telaio.Selezione));
    selezione->addWidget(scelta, 1);
    selezione->addSpacing(12);
    selezione->addWidget(new QLabel(QStringLiteral("Revisioni"), telaio.Selezione));
    selezione->addWidget(revisioni);
    selezione->addWidget(nuova);
    principale->addWidget(telaio.Selezione);

    auto* centro = new QVBoxLayout();
    centro->setContentsMargins(8, 0, 8, 0);
    centro->addWidget(KVTEtichettaGrassetto(titoloGriglia, finestra));
    telaio.Griglia = KVTNuovaGriglia(finestra, nomeGriglia);
    centro->addWidget(telaio.Griglia, 1);
    principale->addLayout(centro, 1);

    telaio.Inserimento = new QFrame(finestra);
    telaio.Campi = new QGridLayout(telaio.Inserimento);
    telaio.Campi->setContentsMargins(8, 4, 8, 0);
    telaio.Campi->addWidget(KVTEtichettaGrassetto(titoloInserimento, telaio.Inserimento), 0, 0, 1, colonneTitolo);
    principale->addWidget(telaio.Inserimento);
    return telaio;
}

QDate KVTChiediNuovaRevisione()
{
    QString risposta;
    if (!KVTInterazione().InputBox(QStringLiteral("Nuova Revisione"),
                                   QStringLiteral("Inserire la data della nuova revisione nel formato GG/MM/AAAA"),
                                   risposta) ||
        risposta.isEmpty())
        return QDate();
    const QDate data = KVTDataDaTesto(risposta);
    if (!data.isValid() || data <= DataNulla())
    {
        KVTInterazione().Messaggio(QStringLiteral("Data inserita non corretta"), TKVTTipoMessaggio::Avviso);
        return QDate();
    }
    return data;
}
