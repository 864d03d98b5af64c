-- TFR revaluation: the coefficient (percent) that revalues the severance fund of a contract
-- ending in a month (month 12: the yearly revaluation on 31 December), with the ISTAT FOI index
-- (families of workers and employees, without tobacco, base 2015 = 100) it comes from.
--
-- Rule (art. 2120 of the civil code, as amended by law 297 of 29/5/1982): the fund accrued up to
-- the previous 31 December is revalued by 1.5 % fixed plus 75 % of the FOI increase over the
-- previous December; for month m the coefficient is 1.5 x m / 12 + 0.75 x (FOI(m) / FOI(December
-- before) - 1) x 100, and a month counts from its 15th (terminations from the 15th of m to the
-- 14th of m+1 take the coefficient of m). A 17 % substitute tax applies to the revaluation.
--
-- Every figure was read on the public page in Fonte (ISTAT data). Stato: 'letto' read as it
-- stands; 'incerto' read on a page that does not state the year (May 2021, inferred from the
-- figures); 'solo_indice' an index with no coefficient (December 2019, the base of 2020);
-- 'derivato' a coefficient not found in any source and computed by the rule from the indices
-- read: November 2022 = 1.375 + 0.75 x (117.9 / 106.2 - 1) x 100 = 9.637712, December 2023 =
-- 1.5 + 0.75 x (118.9 / 118.2 - 1) x 100 = 1.944162. Months with neither index nor coefficient
-- are absent: a contract ending in such a month takes the latest earlier coefficient of its year.
-- New figures (each month's, the December one in January) come with later upgrade scripts.
CREATE TABLE tb_RivalutazioneTFR (
    Anno INTEGER NOT NULL,
    Mese INTEGER NOT NULL CHECK (Mese BETWEEN 1 AND 12),
    IndiceFOI DOUBLE PRECISION,
    Coefficiente DOUBLE PRECISION,
    Stato TEXT NOT NULL,
    Fonte TEXT,
    PRIMARY KEY (Anno, Mese)
);

INSERT INTO tb_RivalutazioneTFR (Anno, Mese, IndiceFOI, Coefficiente, Stato, Fonte) VALUES
    (2019, 12, 102.5, NULL, 'solo_indice', 'https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 1, 102.7, 0.271341, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 2, 102.5, 0.250000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 3, 102.6, 0.448171, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 4, 102.5, 0.500000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 5, 102.3, 0.625000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 6, 102.4, 0.750000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 7, 102.3, 0.875000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 8, 102.5, 1.000000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 9, 101.9, 1.125000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 10, 102.0, 1.250000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 11, 102.0, 1.375000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2020, 12, 102.3, 1.500000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp'),
    (2021, 1, 102.9, 0.564883, 'letto', 'https://unindustriacalabria.it/2021/02/26/trattamento-di-fine-rapporto-indici-di-rivalutazione-gennaio-2021'),
    (2021, 2, 103.0, 0.763196, 'letto', 'https://www.ilmattino.it/economia/news/tfr_coefficiente_rivalutazione_febbraio_2021_cosa_vuol_dire_news-5837623.html'),
    (2021, 3, 103.3, 1.108138, 'letto', 'https://www.studiodap.it/tfr-aggiornato-il-coefficiente-di-rivalutazione-per-il-mese-di-marzo-2021/'),
    (2021, 5, 103.6, 1.578079, 'incerto', 'https://studiogelasio.it/flash-news/tfr-aggiornamento-di-maggio.html'),
    (2021, 8, 104.7, 2.759531, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-agosto-2021/'),
    (2021, 10, 105.1, 3.302786, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-ottobre-2021'),
    (2021, 12, 106.2, 4.359238, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2022, 1, 107.7, 1.184322, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-gennaio-2022'),
    (2022, 3, 109.9, 2.987994, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-marzo-2022'),
    (2022, 5, 110.6, 3.732345, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-maggio-2022'),
    (2022, 6, 111.9, 4.775424, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-giugno-2022'),
    (2022, 7, 112.3, 5.182910, 'letto', 'https://www.pmi.it/economia/lavoro/325080/rivalutazione-istat-per-il-tfr-cosa-sapere.html'),
    (2022, 8, NULL, 5.943503, 'letto', 'https://acopnazionale.it/news/trattamento-di-fine-rapporto/'),
    (2022, 9, 113.5, 6.280367, 'letto', 'https://acerweb.it/coefficiente-di-rivalutazione-tfr-settembre-2022'),
    (2022, 11, 117.9, 9.637712, 'derivato', 'https://www.confindustriaemilia.it/consulenza-progetti/rapporto-di-lavoro-comunicazioni-tecniche?P=185-1185'),
    (2022, 12, 118.2, 9.974576, 'letto', 'https://eclavoro.it/tfr-indice-rivalutazione-dicembre-2022'),
    (2023, 1, 118.3, 0.188452, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 2, 118.5, 0.440355, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 3, 118.0, 0.375000, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 4, 118.4, 0.626904, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 5, 118.6, 0.878807, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 6, 118.6, 1.003807, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 10, 119.2, 1.884518, 'letto', 'https://www.commercialistatelematico.com/articoli/notizie-fiscali/tfr-rivalutazione-di-ottobre'),
    (2023, 11, 118.7, 1.692259, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-novembre-2023'),
    (2023, 12, 118.9, 1.944162, 'derivato', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 1, 119.3, 0.377313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 2, 119.3, 0.502313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 3, 119.4, 0.690391, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 4, 119.3, 0.752313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 5, 119.5, 1.003469, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 6, 119.5, 1.128469, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 7, 120.0, 1.568860, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 8, 120.1, 1.756939, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 9, 120.0, 1.818860, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 10, 120.1, 2.006939, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 12, 120.2, 2.320017, 'letto', 'https://www.studiodap.it/tfr-indice-di-rivalutazione-dicembre-2024/'),
    (2025, 1, 120.9, 0.561772, 'letto', 'https://redazionefiscale.it/c/notizie-flash/45630-aggiornamento-sulla-rivalutazione-tfr-e-crediti-di-lavoro-i-dati-istat-di-gennaio-2025'),
    (2025, 2, 121.1, 0.811564, 'letto', 'https://cremona.ance.it/2025/03/21/circ-175-25-coefficiente-per-la-rivalutazione-del-tfr-febbraio-2025'),
    (2025, 5, 121.2, 1.248960, 'letto', 'https://www.studiomarchetti.net/it/news/2025-06-17-tfr-crediti-lavoro-rilevazioni-istat-maggio-2025'),
    (2025, 8, 121.8, 1.998336, 'letto', 'https://www.assistal.it/?p=30978'),
    (2025, 9, 121.7, 2.060940, 'letto', 'https://consulenzaagricola.it/flash/25832-rivalutazione-tfr-e-crediti-di-lavoro-settembre-2025'),
    (2025, 12, 121.5, 2.311148, 'letto', 'https://www.eclavoro.it/tfr-indice-rivalutazione-dicembre-2025');
