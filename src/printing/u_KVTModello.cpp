#include "u_KVTModello.h"

#include "u_KVTFormati.h"
#include "u_KVTMisuraHtml.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace
{
constexpr int kProfonditaMassima = 8;
/// Every section may repeat once per row, so each level multiplies the work.
constexpr int kSezioniAnnidateMassime = TKVTModello::SezioniAnnidateMassime;
/// Laying a document out takes longer than its length grows (a paragraph moved to the next page
/// lays out the rest again), and a table of small cells costs most: at 500,000 characters the
/// worst shapes take some seconds and about 100 MB, at 2,500,000 up to 47 s. The limit keeps the
/// worst document that passes within a few seconds, beyond any document the program prints (the
/// yearly log of 61 pages is about 311,000 characters).
constexpr qsizetype kUscitaMassima = TKVTModello::CaratteriMassimi;
constexpr qint64 kRipetizioniMassime = TKVTModello::RipetizioniMassime;

/// A text of the data as it is printed (TKVTModello::ParolaStampata, ValoreStampato). The breaks
/// and the cut fall between whole characters as a reader sees them (grapheme clusters): a letter
/// keeps its combining accents, an emoji its joined parts, a flag its two letters. A break goes
/// before the character that would take a word past ParolaStampata code units; only a single
/// character longer than that (a letter under a hundred accents) is broken inside, between its
/// code points, so that no word of the print outgrows the measure's bound.
QVariant TestoStampato(const QVariant& valore)
{
    // A missing value stays missing (SQLite reads a NULL as a null text): a number printed from it
    // is blank, never an empty text that is not a number.
    if (valore.typeId() != QMetaType::QString || valore.isNull())
        return valore;
    QString testo = valore.toString();
    if (testo.size() > TKVTModello::ValoreStampato)
    {
        QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
        confini.setPosition(TKVTModello::ValoreStampato);
        if (!confini.isAtBoundary())
            confini.toPreviousBoundary();
        testo.truncate(std::max<qsizetype>(confini.position(), 0));
        testo += QChar(0x2026);
    }
    const auto spazio = [](QChar c)
    {
        const bool unisce = c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x202F);
        return (c.isSpace() && !unisce) || c == QChar(0x200B);
    };
    // Most texts have no word that long: printed as they are.
    qsizetype lunga = 0;
    bool daSpezzare = false;
    for (const QChar c : std::as_const(testo))
        if (spazio(c))
            lunga = 0;
        else if (++lunga > TKVTModello::ParolaStampata)
        {
            daSpezzare = true;
            break;
        }
    if (!daSpezzare)
        return testo;
    QString uscita;
    uscita.reserve(testo.size() + testo.size() / TKVTModello::ParolaStampata + 1);
    qsizetype parola = 0;
    QTextBoundaryFinder confini(QTextBoundaryFinder::Grapheme, testo);
    for (qsizetype inizio = 0; inizio < testo.size();)
    {
        qsizetype fine = confini.toNextBoundary();
        if (fine <= inizio)
            fine = testo.size();
        const QStringView carattere = QStringView(testo).mid(inizio, fine - inizio);
        // A space (with what a writer joined to it) ends the word: a line may break there.
        if (spazio(carattere.front()))
        {
            uscita += carattere;
            parola = carattere.size() - 1;
            inizio = fine;
            continue;
        }
        if (parola > 0 && parola + carattere.size() > TKVTModello::ParolaStampata)
        {
            uscita += QChar(0x200B);
            parola = 0;
        }
        if (carattere.size() <= TKVTModello::ParolaStampata)
        {
            uscita += carattere;
            parola += carattere.size();
        }
        else
        {
            // One character longer than a word may be: broken between its code points.
            for (qsizetype i = 0; i < carattere.size(); ++i)
            {
                if (parola >= TKVTModello::ParolaStampata && !carattere[i].isLowSurrogate())
                {
                    uscita += QChar(0x200B);
                    parola = 0;
                }
                uscita += carattere[i];
                ++parola;
            }
        }
        inizio = fine;
    }
    return uscita;
}

bool PercorsoValido(const QString& percorso)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re.match(percorso).hasMatch();
}
} // namespace

struct TKVTModello::Nodo
{
    enum class Tipo
    {
        Testo,
        Valore,
        Sezione,
        Inversa,
    };
    Tipo tipo = Tipo::Testo;
    QString testo;   // the text; for the other kinds the first name of the path
    QString secondo; // the name after "." (empty for a single name)
    QString formato; // values only, as written (its letter case is the article's, "IL")
    int file = 0;
    int riga = 0;
    int colonna = 0;
    std::vector<Nodo> figli;

    QString Percorso() const { return secondo.isEmpty() ? testo : testo + u'.' + secondo; }
};

QString SKVTErroreModello::Testo() const
{
    return QStringLiteral("%1, riga %2, colonna %3: %4").arg(File).arg(Riga).arg(Colonna).arg(Messaggio);
}

EKVTModello::EKVTModello(SKVTErroreModello errore)
    : std::runtime_error(errore.Testo().toStdString()), m_errore(std::move(errore))
{
}

TKVTModello::~TKVTModello() = default;

/// Turns the template text and its parts into the tree of nodes.
class TKVTCompilatoreModello
{
  public:
    using Nodo = TKVTModello::Nodo;

    TKVTCompilatoreModello(TKVTModello& modello, const TKVTLettoreParti& lettore)
        : m_modello(modello), m_lettore(lettore)
    {
    }

    void Analizza(const SKVTFileModello& f, int profondita, std::vector<Nodo>& uscita)
    {
        Lettura l(f, static_cast<int>(m_modello.m_nomiFile.size()), profondita, uscita);
        m_modello.m_nomiFile.append(f.Nome);
        m_modello.m_percorsi.append(f.Percorso);
        const QString& t = f.Testo;
        qsizetype pos = 0;
        while (pos < t.size())
        {
            const qsizetype inizio = t.indexOf(QLatin1String("{{"), pos);
            const QStringView testo = QStringView(t).mid(pos, inizio < 0 ? -1 : inizio - pos);
            l.html.Avanza(testo);
            // The layout the template's own HTML asks for, read as written: every section once,
            // every value empty (measured when the whole template is read). What the data add is
            // measured again when the template is filled.
            m_pezzi.push_back({m_html.size(), f.Nome, f.Testo, pos});
            m_html += testo;
            AggiungiTesto(l.Corrente(), testo.toString());
            if (inizio < 0)
                break;

            if (inizio + 2 < t.size() && t.at(inizio + 2) == u'{')
                l.Errore(inizio, QStringLiteral("\"{{{\" non è ammesso: ogni valore viene stampato come testo"));
            const qsizetype fine = t.indexOf(QLatin1String("}}"), inizio + 2);
            if (fine < 0)
                l.Errore(inizio, QStringLiteral("tag non chiuso: manca \"}}\""));
            const QString corpo = t.mid(inizio + 2, fine - inizio - 2).trimmed();
            pos = fine + 2;
            if (corpo.isEmpty())
                l.Errore(inizio, QStringLiteral("tag vuoto"));
            Tag(l, inizio, corpo);
            l.primoTag = false;
        }
        if (!l.aperte.empty())
        {
            const Nodo& aperta = l.aperte.back();
            SKVTErroreModello e;
            e.File = f.Nome;
            e.Riga = aperta.riga;
            e.Colonna = aperta.colonna;
            e.Messaggio = QStringLiteral("sezione \"%1%2\" non chiusa")
                              .arg(QChar(aperta.tipo == Nodo::Tipo::Sezione ? u'#' : u'^'))
                              .arg(aperta.Percorso());
            throw EKVTModello(e);
        }
    }

    /// Measures the HTML of every file read, in the order it is printed (TKVTMisuraHtml); past a
    /// limit, throws with the file, line and column where it was passed.
    void Misura() const
    {
        TKVTMisuraHtml misura;
        misura.Misura(m_html);
        if (misura.Errore().isEmpty())
            return;
        const qint64 dove = misura.PosizioneErrore();
        const auto pezzo = std::prev(std::upper_bound(m_pezzi.begin(), m_pezzi.end(), dove,
                                                      [](qint64 d, const Pezzo& p) { return d < p.Inizio; }));
        const qsizetype offset = pezzo->Offset + (dove - pezzo->Inizio);
        SKVTErroreModello e;
        e.File = pezzo->File;
        e.Riga = static_cast<int>(QStringView(pezzo->Testo).left(offset).count(u'\n')) + 1;
        e.Colonna = static_cast<int>(offset - (pezzo->Testo.lastIndexOf(u'\n', offset - 1) + 1)) + 1;
        e.Messaggio = misura.Errore();
        e.Limite = true;
        throw EKVTModello(e);
    }

  private:
    /// A stretch of a file's HTML in the text measured: where it begins there, the file and
    /// where it begins in the file.
    struct Pezzo
    {
        qsizetype Inizio;
        QString File;
        QString Testo;
        qsizetype Offset;
    };

    /// One file being read: where its lines start, the sections open in it (innermost last), the
    /// HTML read so far and where its nodes go.
    struct Lettura
    {
        Lettura(const SKVTFileModello& file, int indice, int livello, std::vector<Nodo>& nodi)
            : f(file), indiceFile(indice), profondita(livello), uscita(nodi)
        {
            for (qsizetype i = 0; i < f.Testo.size(); ++i)
            {
                if (f.Testo.at(i) == u'\n')
                    inizioRighe.push_back(i + 1);
            }
        }

        /// The line and column (from 1) of a place of the file.
        void Posizione(qsizetype offset, int& riga, int& colonna) const
        {
            const auto it = std::upper_bound(inizioRighe.begin(), inizioRighe.end(), offset);
            riga = static_cast<int>(it - inizioRighe.begin());
            colonna = static_cast<int>(offset - *(it - 1)) + 1;
        }
        /// Throws the error at a place of the file.
        [[noreturn]] void Errore(qsizetype offset, const QString& messaggio, bool limite = false) const
        {
            SKVTErroreModello e;
            e.File = f.Nome;
            e.Messaggio = messaggio;
            e.Limite = limite;
            Posizione(offset, e.Riga, e.Colonna);
            throw EKVTModello(e);
        }
        /// Where the next node goes: into the innermost open section, else the file's nodes.
        std::vector<Nodo>& Corrente() { return aperte.empty() ? uscita : aperte.back().figli; }

        const SKVTFileModello& f;
        const int indiceFile;
        const int profondita;
        std::vector<Nodo>& uscita;
        std::vector<qsizetype> inizioRighe = {0};
        std::vector<Nodo> aperte;
        TKVTLettoreHtml html;
        bool primoTag = true;
    };

    /// The tag "{{corpo}}" at `inizio` (corpo trimmed, not empty): a comment (the first, alone
    /// at the top of the template, may give its version), a section opened or closed, a part
    /// included or a value.
    void Tag(Lettura& l, qsizetype inizio, const QString& corpo)
    {
        Nodo nodo;
        nodo.file = l.indiceFile;
        l.Posizione(inizio, nodo.riga, nodo.colonna);
        const QChar tipo = corpo.at(0);
        const QString resto = corpo.mid(1).trimmed();
        if (tipo == u'&')
            l.Errore(inizio, QStringLiteral("\"{{&\" non è ammesso: ogni valore viene stampato come testo"));
        else if (tipo == u'!')
        {
            static const QRegularExpression versione(QStringLiteral("^versione\\s+(\\d+)$"),
                                                     QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = versione.match(resto);
            if (l.primoTag && l.profondita == 0 && m.hasMatch() && l.f.Testo.left(inizio).trimmed().isEmpty())
                m_modello.m_versione = m.captured(1).toInt();
        }
        else if (tipo == u'#' || tipo == u'^')
        {
            LeggiPercorso(l, inizio, resto, nodo);
            nodo.tipo = tipo == u'#' ? Nodo::Tipo::Sezione : Nodo::Tipo::Inversa;
            if (m_sezioniAperte + 1 > kSezioniAnnidateMassime)
                l.Errore(inizio,
                         QStringLiteral("sezioni annidate oltre %1 livelli (\"%2%3\")")
                             .arg(kSezioniAnnidateMassime)
                             .arg(tipo)
                             .arg(resto),
                         true);
            ++m_sezioniAperte;
            l.aperte.push_back(std::move(nodo));
        }
        else if (tipo == u'/')
            ChiudiSezione(l, inizio, resto, nodo);
        else if (tipo == u'>')
            Includi(resto, l.profondita, l.Corrente(),
                    [&](const QString& m, bool limite = false) { l.Errore(inizio, m, limite); });
        else
            Valore(l, inizio, corpo, nodo);
    }

    /// A name as a node holds it: what stands before the dot in `testo`, what follows it in
    /// `secondo`; an invalid name is an error at `inizio`.
    static void LeggiPercorso(const Lettura& l, qsizetype inizio, const QString& percorso, Nodo& nodo)
    {
        if (!PercorsoValido(percorso))
            l.Errore(inizio, QStringLiteral("nome non valido \"%1\"").arg(percorso));
        const qsizetype punto = percorso.indexOf(u'.');
        nodo.testo = punto < 0 ? percorso : percorso.left(punto);
        nodo.secondo = punto < 0 ? QString() : percorso.mid(punto + 1);
    }

    /// "{{/resto}}": closes the innermost open section, which must have the same name.
    void ChiudiSezione(Lettura& l, qsizetype inizio, const QString& resto, Nodo& nodo)
    {
        LeggiPercorso(l, inizio, resto, nodo);
        if (l.aperte.empty())
            l.Errore(inizio, QStringLiteral("chiusura \"{{/%1}}\" senza sezione aperta").arg(resto));
        const Nodo& aperta = l.aperte.back();
        if (aperta.testo.compare(nodo.testo, Qt::CaseInsensitive) != 0 ||
            aperta.secondo.compare(nodo.secondo, Qt::CaseInsensitive) != 0)
        {
            l.Errore(inizio,
                     QStringLiteral("chiusura \"{{/%1}}\" diversa dalla sezione \"%2\" aperta alla riga %3, "
                                    "colonna %4")
                         .arg(resto, aperta.Percorso())
                         .arg(aperta.riga)
                         .arg(aperta.colonna));
        }
        Nodo chiusa = std::move(l.aperte.back());
        l.aperte.pop_back();
        --m_sezioniAperte;
        l.Corrente().push_back(std::move(chiusa));
    }

    /// "{{name|format}}": a value, with at most one known format, where the HTML admits one.
    static void Valore(Lettura& l, qsizetype inizio, const QString& corpo, Nodo& nodo)
    {
        const QStringList parti = corpo.split(u'|');
        if (parti.size() > 2)
            l.Errore(inizio, QStringLiteral("un valore ammette un solo formato"));
        LeggiPercorso(l, inizio, parti.at(0).trimmed(), nodo);
        if (parti.size() == 2)
        {
            nodo.formato = parti.at(1).trimmed();
            if (!KVTFormatoValido(nodo.formato))
                l.Errore(inizio, QStringLiteral("formato sconosciuto \"%1\"").arg(parti.at(1).trimmed()));
        }
        if (!l.html.ValoreAmmesso())
            l.Errore(inizio, QStringLiteral("un valore può stare solo nel testo o in un attributo tra virgolette "
                                            "doppie"));
        nodo.tipo = Nodo::Tipo::Valore;
        l.Corrente().push_back(std::move(nodo));
    }

    static void AggiungiTesto(std::vector<Nodo>& nodi, const QString& testo)
    {
        if (testo.isEmpty())
            return;
        if (!nodi.empty() && nodi.back().tipo == Nodo::Tipo::Testo)
        {
            nodi.back().testo += testo;
            return;
        }
        Nodo n;
        n.testo = testo;
        nodi.push_back(std::move(n));
    }

    template <typename Errore>
    void Includi(const QString& nome, int profondita, std::vector<Nodo>& uscita, Errore errore)
    {
        static const QRegularExpression valido(QStringLiteral("^[a-z0-9_]+$"));
        if (!valido.match(nome).hasMatch())
            errore(QStringLiteral("nome di parte non valido \"%1\": solo lettere minuscole, cifre e \"_\"").arg(nome));
        const QString file = u'_' + nome + QStringLiteral(".html");
        if (m_catena.contains(nome))
            errore(QStringLiteral("inclusione ricorsiva di \"%1\"").arg(file));
        if (profondita + 1 > kProfonditaMassima)
            errore(QStringLiteral("inclusioni annidate oltre %1 livelli (\"%2\")").arg(kProfonditaMassima).arg(file),
                   true);
        SKVTFileModello parte;
        if (!m_lettore || !m_lettore(nome, parte))
            errore(QStringLiteral("parte \"%1\" non trovata").arg(file));
        // A part included over and over (each one including others) would fill memory before
        // anything is printed.
        m_caratteriLetti += parte.Testo.size();
        if (m_caratteriLetti > kUscitaMassima)
            errore(QStringLiteral("modello troppo grande: le parti incluse superano %1 caratteri (\"%2\")")
                       .arg(kUscitaMassima)
                       .arg(file),
                   true);
        m_catena.append(nome);
        std::vector<Nodo> nodi;
        Analizza(parte, profondita + 1, nodi);
        m_catena.removeLast();
        for (Nodo& n : nodi)
        {
            if (n.tipo == Nodo::Tipo::Testo)
                AggiungiTesto(uscita, n.testo);
            else
                uscita.push_back(std::move(n));
        }
    }

    TKVTModello& m_modello;
    const TKVTLettoreParti& m_lettore;
    QStringList m_catena;
    int m_sezioniAperte = 0;        // sections open around the tag being read, in every file
    qsizetype m_caratteriLetti = 0; // characters of the parts included so far
    QString m_html;                 // the static HTML of every file, in the order it is printed
    std::vector<Pezzo> m_pezzi;     // where each stretch of it comes from
};

/// Walks the tree over the datasets: checks every name, and unless only checking, writes the
/// filled HTML.
class TKVTGeneratoreModello
{
  public:
    using Nodo = TKVTModello::Nodo;

    TKVTGeneratoreModello(const TKVTModello& modello, const TKVTInsiemeDati& dati, bool soloVerifica)
        : m_modello(modello), m_dati(dati), m_soloVerifica(soloVerifica)
    {
    }

    void Visita(const std::vector<Nodo>& nodi)
    {
        for (const Nodo& n : nodi)
        {
            switch (n.tipo)
            {
            case Nodo::Tipo::Testo:
                if (!m_soloVerifica)
                {
                    const qsizetype da = m_uscita.size();
                    m_uscita += n.testo;
                    ControllaUscita(n);
                    Segna(n, da);
                }
                break;
            case Nodo::Tipo::Valore:
                Valore(n);
                break;
            case Nodo::Tipo::Sezione:
            case Nodo::Tipo::Inversa:
                Sezione(n);
                break;
            }
        }
    }

    QString& Uscita() { return m_uscita; }

  private:
    struct Ciclo
    {
        const TKVTDataset* dataset;
        int riga;
    };
    struct Risolto
    {
        const TKVTDataset* dataset = nullptr;
        int colonna = -1;
        int riga = 0;
    };

    [[noreturn]] void Errore(const Nodo& n, const QString& messaggio, bool limite = false) const
    {
        SKVTErroreModello e;
        e.File = m_modello.m_nomiFile.value(n.file);
        e.Riga = n.riga;
        e.Colonna = n.colonna;
        e.Messaggio = messaggio;
        e.Limite = limite;
        throw EKVTModello(e);
    }

    Risolto Risolvi(const Nodo& n) const
    {
        Risolto r;
        if (!n.secondo.isEmpty())
        {
            r.dataset = m_dati.Trova(n.testo);
            if (!r.dataset)
                Errore(n, QStringLiteral("dataset sconosciuto \"%1\"").arg(n.testo));
            r.colonna = r.dataset->Colonna(n.secondo);
            if (r.colonna < 0)
                Errore(
                    n,
                    QStringLiteral("colonna sconosciuta \"%1\" nel dataset \"%2\"").arg(n.secondo, r.dataset->Nome()));
            for (auto it = m_cicli.rbegin(); it != m_cicli.rend(); ++it)
            {
                if (it->dataset == r.dataset)
                {
                    r.riga = it->riga;
                    break;
                }
            }
            return r;
        }
        for (auto it = m_cicli.rbegin(); it != m_cicli.rend(); ++it)
        {
            const int colonna = it->dataset->Colonna(n.testo);
            if (colonna >= 0)
                return {it->dataset, colonna, it->riga};
        }
        if (m_dati.Trova(n.testo))
            Errore(n, QStringLiteral("il dataset \"%1\" non è un valore: scrivere \"%1.Colonna\"").arg(n.testo));
        Errore(n, QStringLiteral("nome sconosciuto \"%1\"").arg(n.testo));
    }

    void Valore(const Nodo& n)
    {
        const Risolto r = Risolvi(n);
        if (m_soloVerifica)
            return;
        QString testo;
        QString errore;
        if (!KVTFormattaValore(TestoStampato(r.dataset->Valore(r.riga, r.colonna)), n.formato, testo, &errore))
            Errore(n, QStringLiteral("%1: %2").arg(n.Percorso(), errore));
        const qsizetype da = m_uscita.size();
        m_uscita += n.formato.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0 ? testo : KVTEscapeHtml(testo);
        ControllaUscita(n);
        m_ultimoValore = &n;
        Segna(n, da);
    }

  public:
    /// The layout the filled text asks for (TKVTMisuraHtml), past its limits stopped at the value
    /// that passed them, or else at the section that repeats, or else at the last value written.
    void Misura() const
    {
        TKVTMisuraHtml misura;
        misura.Misura(m_uscita);
        if (misura.Errore().isEmpty())
            return;
        const auto segno = std::prev(std::upper_bound(m_segni.begin(), m_segni.end(), misura.PosizioneRilevata(),
                                                      [](qint64 d, const Segno& s) { return d < s.Inizio; }));
        Errore(*segno->Dove, QStringLiteral("documento troppo complesso: ") + misura.Errore(), true);
    }

  private:
    /// Where each stretch of the filled text comes from, for the line a limit is told at.
    struct Segno
    {
        qsizetype Inizio;
        const Nodo* Dove;
    };

    void Segna(const Nodo& n, qsizetype da)
    {
        const Nodo* dove = n.tipo == Nodo::Tipo::Valore ? &n : nullptr;
        if (!dove && !m_aperte.empty())
            dove = m_aperte.back();
        if (!dove)
            dove = m_ultimoValore ? m_ultimoValore : &n;
        if (m_segni.empty() || m_segni.back().Inizio < da)
            m_segni.push_back({da, dove});
        else
            m_segni.back().Dove = dove;
    }

    /// A template that would fill memory, or run without end, is stopped at the section that
    /// repeats (the innermost open one; the node itself outside any section).
    void ControllaUscita(const Nodo& n) const
    {
        if (m_uscita.size() > kUscitaMassima)
            Errore(
                m_aperte.empty() ? n : *m_aperte.back(),
                QStringLiteral("documento troppo grande: il testo prodotto supera %1 caratteri").arg(kUscitaMassima),
                true);
    }

    void Ripetizione(const Nodo& n)
    {
        if (++m_ripetizioni > kRipetizioniMassime)
            Errore(n,
                   QStringLiteral("documento troppo grande: le sezioni si ripetono più di %1 volte")
                       .arg(kRipetizioniMassime),
                   true);
    }

    void Sezione(const Nodo& n)
    {
        m_aperte.push_back(&n);
        RiempiSezione(n);
        m_aperte.pop_back();
    }

    void RiempiSezione(const Nodo& n)
    {
        const bool diretta = n.tipo == Nodo::Tipo::Sezione;
        const TKVTDataset* ds = n.secondo.isEmpty() ? m_dati.Trova(n.testo) : nullptr;
        if (ds)
        {
            if (m_soloVerifica)
            {
                m_cicli.push_back({ds, -1});
                Visita(n.figli);
                m_cicli.pop_back();
            }
            else if (diretta)
            {
                for (int riga = 0; riga < ds->NumeroRighe(); ++riga)
                {
                    Ripetizione(n);
                    m_cicli.push_back({ds, riga});
                    Visita(n.figli);
                    m_cicli.pop_back();
                }
            }
            else if (ds->Vuoto())
                Visita(n.figli);
            return;
        }
        const Risolto r = Risolvi(n);
        if (m_soloVerifica || KVTValoreVero(r.dataset->Valore(r.riga, r.colonna)) == diretta)
            Visita(n.figli);
    }

    const TKVTModello& m_modello;
    const TKVTInsiemeDati& m_dati;
    bool m_soloVerifica;
    std::vector<Ciclo> m_cicli;
    std::vector<const Nodo*> m_aperte; // the sections being filled, innermost last
    const Nodo* m_ultimoValore = nullptr;
    qint64 m_ripetizioni = 0;
    QString m_uscita;
    std::vector<Segno> m_segni;
};

std::shared_ptr<const TKVTModello> TKVTModello::Compila(const SKVTFileModello& file, const TKVTLettoreParti& lettore)
{
    std::shared_ptr<TKVTModello> modello(new TKVTModello());
    modello->m_testo = file.Testo;
    TKVTCompilatoreModello compilatore(*modello, lettore);
    compilatore.Analizza(file, 0, modello->m_nodi);
    compilatore.Misura();
    return modello;
}

void TKVTModello::Verifica(const TKVTInsiemeDati& dati) const
{
    TKVTGeneratoreModello generatore(*this, dati, true);
    generatore.Visita(m_nodi);
}

QString TKVTModello::Genera(const TKVTInsiemeDati& dati) const
{
    Verifica(dati);
    TKVTGeneratoreModello generatore(*this, dati, false);
    generatore.Visita(m_nodi);
    generatore.Misura();
    // An amount never starts a line apart from its euro sign: the space after the sign does not break.
    QString uscita = std::move(generatore.Uscita());
    uscita.replace(QStringLiteral("€ "), QStringLiteral("€\u00A0"));
    return uscita;
}
