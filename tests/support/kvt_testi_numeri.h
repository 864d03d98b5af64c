#pragma once

#include <QList>
#include <QString>

#include <optional>

/// A text a clerk types in an amount field of a window or in an amount box of the payslip page,
/// and what every one of them reads: the number, or why it is refused (the refusal's text after
/// 'Il campo "<field>" ', before the window's or the page's last sentence).
struct SKVTTestoImporto
{
    const char* Testo;
    /// The number read; none when refused.
    std::optional<double> Valore;
    /// Why it is refused, when it is.
    QString Motivo;
    /// Why a box of the page that pays its amount to the cent refuses it, when only such a box
    /// does (a window keeps every decimal typed).
    QString MotivoCentesimi;
    /// The number as a window's amount field writes it again when it is left.
    const char* Finestra = "";
};

/// The rule of a number, as every refusal of a text that is no number says it.
inline QString KVTRegolaNumeroAtteso()
{
    return QStringLiteral("Scrivere solo cifre, con la virgola (o il punto) per i decimali e, se si vuole, i punti "
                          "delle migliaia (per esempio 1.234,56 o 1234,56).");
}

/// The texts, each read alike by the windows and by the page. The amounts lie between 0 and
/// 1.000.000, which every amount field takes.
inline QList<SKVTTestoImporto> KVTTestiImporti()
{
    const QString nonNumero = QStringLiteral("non contiene un numero: \"%1\".\r\n\r\n") + KVTRegolaNumeroAtteso();
    const QString centesimi = QStringLiteral("è un importo pagato con 2 decimali: \"%1\" ne ha 3 e sarebbe pagato "
                                             "%2.\r\n\r\nScrivere l'importo con al massimo 2 decimali.");
    return {
        {"1.234,56", 1234.56, {}, {}, "1234,56"},
        {"1234,56", 1234.56, {}, {}, "1234,56"},
        {"1234.56", 1234.56, {}, {}, "1234,56"},
        {"€ 1.234,56", 1234.56, {}, {}, "1234,56"},
        {"1.500,00", 1500, {}, {}, "1500,00"},
        {"1,500", 1.5, {}, {}, "1,50"},
        {"12.34", 12.34, {}, {}, "12,34"},
        {"1.000.000", 1000000, {}, {}, "1000000,00"},
        {"  409,100  ", 409.1, {}, {}, "409,10"},
        {"1.500", {},
         QStringLiteral("contiene \"1.500\", che si legge in due modi: 1,5 (il punto prima dei decimali) oppure 1.500 "
                        "(il punto tra le migliaia).\r\n\r\nScrivere 1,5 oppure 1500 (o 1.500,00)."),
         {}},
        {"12.500", {},
         QStringLiteral("contiene \"12.500\", che si legge in due modi: 12,5 (il punto prima dei decimali) oppure "
                        "12.500 (il punto tra le migliaia).\r\n\r\nScrivere 12,5 oppure 12500 (o 12.500,00)."),
         {}},
        {"1e308", {}, nonNumero.arg(QStringLiteral("1e308")), {}},
        {"1,234.56", {}, nonNumero.arg(QStringLiteral("1,234.56")), {}},
        {"1.2.3", {}, nonNumero.arg(QStringLiteral("1.2.3")), {}},
        {"12 5", {}, nonNumero.arg(QStringLiteral("12 5")), {}},
        {"1234567890123456", {},
         QStringLiteral("contiene \"1234567890123456\": 16 cifre, più delle 15 che il programma conserva.\r\n\r\n"
                        "Scrivere al massimo 15 cifre (gli zeri all'inizio e quelli in fondo ai decimali non contano)."),
         {}},
        {"409,185", 409.185, {}, centesimi.arg(QStringLiteral("409,185"), QStringLiteral("409,19")), "409,185"},
        {"1234.567", 1234.567, {}, centesimi.arg(QStringLiteral("1234.567"), QStringLiteral("1.234,57")), "1234,567"},
    };
}
