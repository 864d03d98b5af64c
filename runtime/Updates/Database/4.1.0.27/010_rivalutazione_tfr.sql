-- TFR revaluation coefficients, reloaded whole: the monthly coefficients of 2020 to February 2026
-- and the December ones of 2020 to 2025, with the ISTAT FOI index (families of workers and
-- employees, without tobacco) each comes from and every page it was read on.
--
-- Rule (art. 2120 of the civil code, as amended by law 297 of 29/5/1982): for month m of year Y
-- the coefficient (percent) is 1.5 x m / 12 + 0.75 x (FOI(m of Y) / FOI(December of Y - 1) - 1)
-- x 100, the variable part never below 0; rounded to 6 decimals. December (m = 12) gives the
-- yearly revaluation on 31 December. A termination from the 15th of m to the 14th of m + 1 takes
-- the coefficient of m.
--
-- Base change: from January 2026 ISTAT publishes the FOI in base 2025 = 100 (before: base 2015 =
-- 100). BaseFOI tells the base of each row's IndiceFOI. Comparing an index of base 2025 with a
-- December of base 2015 takes the linkage coefficient 1.214 (base 2015 -> base 2025): January
-- 2026, index 100.4: 0.125 + 0.75 x (100.4 x 1.214 / 121.5 - 1) x 100 = 0.363025 (rounding
-- December 2025 to the new base first would give 0.349775, which is wrong).
--
-- Stato: 'letto' the coefficient was read as published (with its index when the page gave it);
-- 'calcolato' not seen published, computed with the rule from indices that were read; a row with
-- an index and no coefficient (December 2019, the base of 2020) only gives the base. Every row
-- that holds both an index and a coefficient reproduces it with the rule. Fonte: the pages read,
-- separated by " ; ". Coefficients entered in the program by an administrator carry Stato
-- 'ufficio'. Not found anywhere, so absent: June 2025 and every month from March 2026 on (the
-- February 2026 index was not read either); a computation that needs one of them is refused until
-- it is entered.
--
-- Notes on single rows (from the research behind the figures):
-- 2019-12: December 2019 FOI index (base for 2020 coefficients)
-- 2020-06: June index: confetra 102,4, codiceazienda 102,5; the statweb.provincia.tn.it FOI table gives 102,4 (kept)
-- 2021-04: coefficient read at edotto; index also in the FOI tables of pr.camcom.it and statweb.provincia.tn.it
-- 2021-05: source does not state the year; 2021 confirmed: the FOI tables (pr.camcom.it, statweb.provincia.tn.it) give May 2021 = 103,6, and 103,6 vs Dec 2020 102,3 with 5/12 fixed part gives exactly 1,578079
-- 2021-06: index read in three sources; coefficient computed with the formula (not seen published)
-- 2021-07: index read in two FOI tables; coefficient computed with the formula (not seen published)
-- 2021-11: index read in two FOI tables; coefficient computed with the formula (not seen published)
-- 2021-12: codiceazienda annual table row 2021 (its percentage column shows 3,872317 but 75% = 2,859238 and total 4,359238); fiscal-focus rounds to 4,35%
-- 2022-04: coefficient read at Il Sole 24 Ore (and quoted as the April 2022 rate by eclavoro); index read in the two FOI tables
-- 2022-07: source calls 112,3 the June index; the coefficient 5,182910 corresponds to July (7/12 fixed part) with index 112,3
-- 2022-08: index 113,2 read at ancebrescia.it (with multiplier 1,05943503) and in the statweb FOI table
-- 2022-11: index read (confindustriaemilia, statweb table); coefficient computed with the formula; only a rounded figure was seen: fiscal-focus (cited for 2021-12) writes "9,637% rilevato a novembre" (2022), consistent with 9,637712
-- 2023-03: index fell below December 2022: variable part floored at 0
-- 2023-07: api.mn.it gives the multiplier 1,01192259
-- 2023-09: cafassoefigli gives index 119,3 and variation 0,930626 vs December 2022
-- 2023-12: index 118,9 read (codiceazienda annual table, statweb FOI table; implied by the Jan 2024 coefficient); the December 2023 coefficient itself was not seen published - computed with the formula
-- 2025-03: rivaluta.it gives only the coefficient
-- 2025-04: index read in the May 2025 article (May 121,2 "in calo rispetto ad aprile quando era di 121,3"); coefficient computed with the formula (not seen published)
-- 2025-10: workplanet reproduces the ance.it note (index 121,4, multiplier 1,01998752)
-- 2026-01: index in the NEW base 2025=100 (not base 2015); linkage coefficient base 2015 -> base 2025 = 1,214 (italpaghe); 100,4 x 1,214 = 121,8856 in base 2015 terms, compared with December 2025 = 121,5. confindustriamacerata wrongly labels 100,4 as base 2015
-- 2026-02: only the coefficient was found (index not read); from January 2026 the FOI is published in base 2025=100

ALTER TABLE tb_RivalutazioneTFR ADD COLUMN BaseFOI INTEGER;

DELETE FROM tb_RivalutazioneTFR;

INSERT INTO tb_RivalutazioneTFR (Anno, Mese, IndiceFOI, BaseFOI, Coefficiente, Stato, Fonte) VALUES
    (2019, 12, 102.5, 2015, NULL, 'letto', 'https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 1, 102.7, 2015, 0.271341, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 2, 102.5, 2015, 0.250000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 3, 102.6, 2015, 0.448171, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 4, 102.5, 2015, 0.500000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 5, 102.3, 2015, 0.625000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 6, 102.4, 2015, 0.750000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/ ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2020, 7, 102.3, 2015, 0.875000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 8, 102.5, 2015, 1.000000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 9, 101.9, 2015, 1.125000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 10, 102.0, 2015, 1.250000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 11, 102.0, 2015, 1.375000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/'),
    (2020, 12, 102.3, 2015, 1.500000, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/coefficienti-tfr-anno-2020/amp ; https://www.confetra.com/coefficienti-tfr-2020-2/ ; https://www.federlazio.it/single-post/tfr-rivalutazione-dicembre-2020'),
    (2021, 1, 102.9, 2015, 0.564883, 'letto', 'https://unindustriacalabria.it/2021/02/26/trattamento-di-fine-rapporto-indici-di-rivalutazione-gennaio-2021'),
    (2021, 2, 103.0, 2015, 0.763196, 'letto', 'https://www.ilmattino.it/economia/news/tfr_coefficiente_rivalutazione_febbraio_2021_cosa_vuol_dire_news-5837623.html'),
    (2021, 3, 103.3, 2015, 1.108138, 'letto', 'https://www.studiodap.it/tfr-aggiornato-il-coefficiente-di-rivalutazione-per-il-mese-di-marzo-2021/'),
    (2021, 4, 103.7, 2015, 1.526393, 'letto', 'https://www.edotto.com/articolo/coefficiente-tfr-rivalutazione-per-il-mese-di-aprile-2021/amp ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 5, 103.6, 2015, 1.578079, 'letto', 'https://studiogelasio.it/flash-news/tfr-aggiornamento-di-maggio.html ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 6, 103.8, 2015, 1.849707, 'calcolato', 'https://www.unindustriareggioemilia.it/dettaglio-notizia-unindustria/-/asset_publisher/RvsvqcGKpGIO/content/id/94339 ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 7, 104.2, 2015, 2.267962, 'calcolato', 'https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 8, 104.7, 2015, 2.759531, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-agosto-2021/'),
    (2021, 9, 104.5, 2015, 2.737903, 'letto', 'https://www.fiscoetasse.com/approfondimenti/12878-tfr-cose-come-si-calcola-e-coefficenti-fino-ad-agosto-2021.html ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 10, 105.1, 2015, 3.302786, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-ottobre-2021 ; https://www.anceaies.it/tfr-ottobre-2021/'),
    (2021, 11, 105.7, 2015, 3.867669, 'calcolato', 'https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2021, 12, 106.2, 2015, 4.359238, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp ; https://www.fiscal-focus.it/news-24/ore-9-45-l-inflazione-spinge-la-rivalutazione-tfr-al-10,3,149258'),
    (2022, 1, 107.7, 2015, 1.184322, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-gennaio-2022 ; https://www.mondolavorosrl.it/tfr-definito-dallistat-il-coefficiente-di-gennaio-2022/'),
    (2022, 2, 108.8, 2015, 2.086158, 'letto', 'https://confapi.lecco.it/tag/febbraio-2022/?print=print-search ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2022, 3, 109.9, 2015, 2.987994, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-marzo-2022'),
    (2022, 4, 109.7, 2015, 2.971751, 'letto', 'https://quotidianolavoro.ilsole24ore.com/art/rapporto-lavoro/2022-05-17/tfr-coefficiente-rivalutazione-aprile-fissato-2971751-220258.php?uuid=AEF9uPZB ; https://eclavoro.it/pubblicato-gu-lindice-rivalutazione-istat-aprile-2023 ; https://www.pr.camcom.it/informazione-economica/indici-istat-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2022, 5, 110.6, 2015, 3.732345, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-maggio-2022 ; https://mondolavorosrl.it/tfr-definito-dallistat-il-coefficiente-di-maggio-2022'),
    (2022, 6, 111.9, 2015, 4.775424, 'letto', 'https://www.confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/tutti/dettaglio/tfr-crediti-lavoro-giugno-2022'),
    (2022, 7, 112.3, 2015, 5.182910, 'letto', 'https://www.pmi.it/economia/lavoro/325080/rivalutazione-istat-per-il-tfr-cosa-sapere.html'),
    (2022, 8, 113.2, 2015, 5.943503, 'letto', 'https://acopnazionale.it/news/trattamento-di-fine-rapporto/ ; https://ancebrescia.it/?p=49535 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2022, 9, 113.5, 2015, 6.280367, 'letto', 'https://acerweb.it/coefficiente-di-rivalutazione-tfr-settembre-2022 ; https://studiogelasio.it/flash-news/tfr-rivalutazione-di-settembre-al-628.html'),
    (2022, 10, 117.2, 2015, 9.018362, 'letto', 'https://studiomarchetti.net/it/news/2022-11-17-tfr-crediti-lavoro-rilevazioni-istat-ottobre-3-7-mese-scorso-12-1 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2022, 11, 117.9, 2015, 9.637712, 'calcolato', 'https://www.confindustriaemilia.it/consulenza-progetti/rapporto-di-lavoro-comunicazioni-tecniche?P=185-1185 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2022, 12, 118.2, 2015, 9.974576, 'letto', 'https://eclavoro.it/tfr-indice-rivalutazione-dicembre-2022 ; https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2023, 1, 118.3, 2015, 0.188452, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 2, 118.5, 2015, 0.440355, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 3, 118.0, 2015, 0.375000, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 4, 118.4, 2015, 0.626904, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 5, 118.6, 2015, 0.878807, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 6, 118.6, 2015, 1.003807, 'letto', 'https://confapiemilia.it/t-f-r-coefficiente-di-rivalutazione-giugno-2023'),
    (2023, 7, 118.7, 2015, 1.192259, 'letto', 'https://www.api.mn.it/sindacale/sindacale/12744-trattamento-di-fine-rapporto-indice-di-rivalutazione-luglio-2023 ; https://www.confimibergamo.it/news?page=49 ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2023, 8, 119.1, 2015, 1.571066, 'letto', 'https://www.edotto.com/articolo/tfr-indice-di-rivalutazione-di-agosto-2023/amp ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2023, 9, 119.3, 2015, 1.822970, 'letto', 'https://www.ui.torino.it/notizia-anteprima/97146/ ; https://www.cafassoefigli.com/2023/10/16/tfr-indice-di-rivalutazione-settembre-2023/ ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2023, 10, 119.2, 2015, 1.884518, 'letto', 'https://www.commercialistatelematico.com/articoli/notizie-fiscali/tfr-rivalutazione-di-ottobre'),
    (2023, 11, 118.7, 2015, 1.692259, 'letto', 'https://confindustria.it/home/centro-studi/temi-di-ricerca/congiuntura-e-previsioni/dettaglio/tfr-crediti-lavoro-novembre-2023'),
    (2023, 12, 118.9, 2015, 1.944162, 'calcolato', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp ; https://statweb.provincia.tn.it/annuario/?idt=9.24'),
    (2024, 1, 119.3, 2015, 0.377313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp ; https://eclavoro.it/tfr-pubblicato-coefficiente-rivalutazione-gennaio-2024'),
    (2024, 2, 119.3, 2015, 0.502313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 3, 119.4, 2015, 0.690391, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 4, 119.3, 2015, 0.752313, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 5, 119.5, 2015, 1.003469, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 6, 119.5, 2015, 1.128469, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 7, 120.0, 2015, 1.568860, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 8, 120.1, 2015, 1.756939, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp ; https://www.studiobersani.com/speciale/tfr-coefficiente-luglio-2024-tabelle-e-istruzioni/'),
    (2024, 9, 120.0, 2015, 1.818860, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 10, 120.1, 2015, 2.006939, 'letto', 'https://codiceazienda.it/servizi/coefficiente-di-rivalutazione-del-tfr/amp'),
    (2024, 11, 120.1, 2015, 2.131939, 'letto', 'https://portale.assimpredilance.it/articoli/bollettino-di-statistica-indice-foi-del-costo-della-vita-a-novembre-2024'),
    (2024, 12, 120.2, 2015, 2.320017, 'letto', 'https://www.studiodap.it/tfr-indice-di-rivalutazione-dicembre-2024/ ; https://agendafiscale.it/?p=18781'),
    (2025, 1, 120.9, 2015, 0.561772, 'letto', 'https://redazionefiscale.it/c/notizie-flash/45630-aggiornamento-sulla-rivalutazione-tfr-e-crediti-di-lavoro-i-dati-istat-di-gennaio-2025'),
    (2025, 2, 121.1, 2015, 0.811564, 'letto', 'https://cremona.ance.it/2025/03/21/circ-175-25-coefficiente-per-la-rivalutazione-del-tfr-febbraio-2025 ; https://iosrlcultura.com/categoria/primo-piano/notizie/tfr-coefficiente-di-febbraio-2025-40816'),
    (2025, 3, 121.4, 2015, 1.123752, 'letto', 'https://mysolution.it/lavoro/informazioni/italia-oggi/2025/04/17/italia-oggi-17-aprile-2025-pag-34_2 ; https://www.rivaluta.it/tabelletfr.htm'),
    (2025, 4, 121.3, 2015, 1.186356, 'calcolato', 'https://www.assistal.it/tfr-coefficiente-di-rivalutazione-maggio-2025'),
    (2025, 5, 121.2, 2015, 1.248960, 'letto', 'https://www.studiomarchetti.net/it/news/2025-06-17-tfr-crediti-lavoro-rilevazioni-istat-maggio-2025'),
    (2025, 7, 121.8, 2015, 1.873336, 'letto', 'https://www.confindustria.aq.it/post/coefficiente-di-rivalutazione-del-tfr-luglio-2025 ; https://ntpluslavoro.ilsole24ore.com/art/tfr-coefficiente-luglio-e-1873336-AHwtVy8B'),
    (2025, 8, 121.8, 2015, 1.998336, 'letto', 'https://www.assistal.it/?p=30978 ; https://dev.redigo.info/2025/09/24/istat-il-coefficiente-tfr-di-agosto-2025'),
    (2025, 9, 121.7, 2015, 2.060940, 'letto', 'https://consulenzaagricola.it/flash/25832-rivalutazione-tfr-e-crediti-di-lavoro-settembre-2025 ; https://ntpluslavoro.ilsole24ore.com/art/tfr-coefficiente-settembre-e-2060940-AHOWuxCD'),
    (2025, 10, 121.4, 2015, 1.998752, 'letto', 'https://workplanet.news/?p=1838 ; https://ntpluslavoro.ilsole24ore.com/art/il-coefficiente-ottobre-tfr-e-1998752-AHakfNnD'),
    (2025, 11, 121.3, 2015, 2.061356, 'letto', 'https://www.studiomarchetti.net/it/news/2025-12-17-tfr-crediti-lavoro-rilevazioni-istat-novembre-2025 ; https://ance.it/?p=267578 ; https://ntpluslavoro.ilsole24ore.com/art/il-coefficiente-tfr-novembre-e-2061356-AImVaDR'),
    (2025, 12, 121.5, 2015, 2.311148, 'letto', 'https://www.eclavoro.it/tfr-indice-rivalutazione-dicembre-2025'),
    (2026, 1, 100.4, 2025, 0.363025, 'letto', 'https://news.italpaghe.ilccnl.it/2026/2/indice-istat-gennaio-2026 ; https://confindustriamacerata.it/relazioni-industriali-e-sindacali/article/20594-coefficiente-per-la-rivalutazione-del-tfr-gennaio-2026.html'),
    (2026, 2, NULL, NULL, 0.862716, 'letto', 'https://www.gia.pr.it/notizia/trattamento-fine-rapporto-indice-istat-febbraio-2026');
