// Draws the pictures of the main window's ribbon (32 x 32 and 64 x 64 for high-density screens)
// into src/shell/ui/icone/, and with "pagina" the icons of the payslip month page and of its box
// toggles (48 x 48, shown at 24) into runtime/Icone/. Run by hand after changing a drawing:
//   g++ -std=c++20 -fPIC scripts/icone/disegna_icone.cpp -o /tmp/disegna_icone \
//       $(pkg-config --cflags --libs Qt6Gui) && QT_QPA_PLATFORM=offscreen /tmp/disegna_icone src/shell/ui/icone
//   QT_QPA_PLATFORM=offscreen /tmp/disegna_icone runtime/Icone pagina
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <map>

namespace
{
// Shared palette for every drawing below; each icon picks from these, and a few drawings mix in
// their own colours inline.
const QColor kBlu(0x1f, 0x4e, 0x79);
const QColor kAzzurro(0x5b, 0x9b, 0xd5);
const QColor kVerde(0x3f, 0x8f, 0x4a);
const QColor kArancio(0xe0, 0x8a, 0x1e);
const QColor kRosso(0xc0, 0x39, 0x2b);
const QColor kGrigio(0x5f, 0x6b, 0x78);
const QColor kCarta(0xff, 0xff, 0xff);
const QColor kBordo(0x4a, 0x55, 0x63);
const QColor kGiallo(0xf2, 0xc1, 0x3d);

// A pen with round joins and caps, so line ends and corners stay soft after scaling. Widths are in
// the 64-unit drawing space that Salva scales, so the default 2.0 becomes 1 pixel in a 32-pixel
// icon and 1.5 pixels in a 48-pixel one.
QPen Tratto(const QColor& c, double w = 2.0)
{
    QPen p(c, w);
    p.setJoinStyle(Qt::RoundJoin);
    p.setCapStyle(Qt::RoundCap);
    return p;
}

// A sheet of paper with a folded corner at (x, y), w x h, with `righe` text lines.
void Foglio(QPainter& p, double x, double y, double w, double h, int righe, double daRiga = 0)
{
    // The outline runs clockwise from the top-left corner and cuts off the top-right corner
    // diagonally, which leaves room for the folded flap drawn next.
    QPainterPath f;
    // The fold is 28% of the width. For example, w = 40 gives a 11.2-unit flap.
    const double piega = w * 0.28;
    f.moveTo(x, y);
    f.lineTo(x + w - piega, y);
    f.lineTo(x + w, y + piega);
    f.lineTo(x + w, y + h);
    f.lineTo(x, y + h);
    f.closeSubpath();
    p.setPen(Tratto(kBordo, 2));
    p.setBrush(kCarta);
    p.drawPath(f);
    // An open path of two edges; filling it closes it implicitly into the shaded triangle of the
    // folded-back corner.
    QPainterPath angolo;
    angolo.moveTo(x + w - piega, y);
    angolo.lineTo(x + w - piega, y + piega);
    angolo.lineTo(x + w, y + piega);
    p.setBrush(QColor(0xdd, 0xe3, 0xea));
    p.drawPath(angolo);
    p.setPen(Tratto(QColor(0x9a, 0xa6, 0xb2), 2));
    // The text lines share the height left after a 10-unit top margin, a 2-unit bottom margin and
    // the `daRiga` offset. For the "cedolino" sheet (y 4, h 56, 2 lines) the step is (56 - 12) / 2
    // = 22, so the lines fall at y 14 and 36. std::max keeps the division defined when `righe` is
    // 0, in which case no line is drawn.
    const double passo = (h - 12 - daRiga) / std::max(righe, 1);
    for (int i = 0; i < righe; ++i)
    {
        const double ry = y + 10 + daRiga + i * passo;
        // The first line stops 2 units short of the fold so it doesn't run under the flap. The
        // others keep a 6-unit right margin.
        p.drawLine(QPointF(x + 6, ry), QPointF(x + w - (i == 0 ? piega + 2 : 6), ry));
    }
}

// The euro sign is centred in a square of side 2 × `dimensione` around `centro`. The pixel size is
// truncated to an int, and the sizes passed here are already whole.
void Euro(QPainter& p, QPointF centro, double dimensione, const QColor& colore)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(dimensione));
    f.setBold(true);
    p.setFont(f);
    p.setPen(colore);
    p.drawText(QRectF(centro.x() - dimensione, centro.y() - dimensione, 2 * dimensione, 2 * dimensione),
               Qt::AlignCenter, QString(QChar(0x20AC)));
}

// Centres any short label in `r`, bold unless told otherwise. It sets the pen to the text colour,
// so callers that draw afterwards set their own pen again.
void Testo(QPainter& p, QRectF r, const QString& t, double dimensione, const QColor& colore, bool grassetto = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(int(dimensione));
    f.setBold(grassetto);
    p.setFont(f);
    p.setPen(colore);
    p.drawText(r, Qt::AlignCenter, t);
}

void Persona(QPainter& p, double cx, double cy, double s, const QColor& colore)
{
    p.setPen(Tratto(colore.darker(130), 1.5));
    p.setBrush(colore);
    p.drawEllipse(QPointF(cx, cy - s * 0.55), s * 0.32, s * 0.32);
    QPainterPath busto;
    busto.moveTo(cx - s * 0.62, cy + s * 0.62);
    // One cubic curve from the left shoulder to the right, with both control points raised.
    // closeSubpath then adds the straight bottom edge.
    busto.cubicTo(cx - s * 0.62, cy - s * 0.05, cx + s * 0.62, cy - s * 0.05, cx + s * 0.62, cy + s * 0.62);
    busto.closeSubpath();
    p.drawPath(busto);
}

void Ingranaggio(QPainter& p, QPointF c, double r, const QColor& colore)
{
    QPainterPath ruota;
    const int denti = 8;
    // Sixteen arcs of π/8 (22.5°) each alternate between the outer radius and 78% of it. Where the
    // radius changes, the path jumps radially, and those jumps form the sides of 8 teeth. With r =
    // 15, the tips are at 15 and the roots at 11.7.
    for (int i = 0; i < denti * 2; ++i)
    {
        const double a0 = (i * M_PI) / denti;
        const double a1 = ((i + 1) * M_PI) / denti;
        const double rr = (i % 2 == 0) ? r : r * 0.78;
        const QPointF p0(c.x() + rr * std::cos(a0), c.y() + rr * std::sin(a0));
        const QPointF p1(c.x() + rr * std::cos(a1), c.y() + rr * std::sin(a1));
        // The path only moves on the first corner; every later corner is joined, so the outline is
        // one continuous loop.
        if (i == 0)
            ruota.moveTo(p0);
        else
            ruota.lineTo(p0);
        ruota.lineTo(p1);
    }
    ruota.closeSubpath();
    QPainterPath foro;
    // The axle hole, with radius 0.32 × r (4.8 for r = 15), is subtracted from the wheel rather
    // than painted over it, so the background shows through the hole.
    foro.addEllipse(c, r * 0.32, r * 0.32);
    p.setPen(Tratto(colore.darker(140), 1.5));
    p.setBrush(colore);
    p.drawPath(ruota.subtracted(foro));
}

// The paper sits in the tray first and the body is painted over its lower part. `foglio` runs
// last, so the sheet coming out lies in front of the body and its slot. The callback runs
// synchronously with the same painter, and it starts with the pen left at NoPen by the status
// light.
void Stampante(QPainter& p, const std::function<void()>& foglio)
{
    // paper in the tray, then the body in front of it
    p.setPen(Tratto(kBordo, 2));
    p.setBrush(kCarta);
    p.drawRect(QRectF(18, 6, 28, 20));
    p.setBrush(kGrigio);
    p.drawRoundedRect(QRectF(6, 22, 52, 24), 5, 5);
    p.setBrush(QColor(0x3b, 0x44, 0x4f));
    p.drawRect(QRectF(14, 38, 36, 5));
    p.setBrush(kVerde.lighter(130));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(50, 29), 2.5, 2.5);
    foglio();
}

void Database(QPainter& p, double x, double y, double w, double h, const QColor& colore)
{
    // `e` is also used as the half-height offset where the straight sides meet the top and bottom
    // ellipses. For example, h = 44 gives e = 9.68.
    const double e = h * 0.22; // height of the ellipse
    QPainterPath corpo;
    corpo.moveTo(x, y + e / 2);
    corpo.lineTo(x, y + h - e / 2);
    // arcTo measures degrees counter-clockwise from three o'clock. Starting at 180 and sweeping
    // 180 goes through the bottom, which traces the front edge of the base.
    corpo.arcTo(QRectF(x, y + h - e, w, e), 180, 180);
    corpo.lineTo(x + w, y + e / 2);
    // The negative sweep closes the body back to the left side along the top ellipse. The lighter
    // top ellipse is then painted over it.
    corpo.arcTo(QRectF(x, y, w, e), 0, -180);
    p.setPen(Tratto(colore.darker(150), 2));
    p.setBrush(colore);
    p.drawPath(corpo);
    p.setBrush(colore.lighter(140));
    p.drawEllipse(QRectF(x, y, w, e));
    p.setBrush(Qt::NoBrush);
    // Two band lines split the body into thirds. drawArc takes sixteenths of a degree, hence 180 *
    // 16. With h = 44, they sit at y + 11.44 and y + 22.88.
    for (int i = 1; i < 3; ++i)
    {
        const double ry = y + i * (h - e) / 3;
        p.drawArc(QRectF(x, ry, w, e), 180 * 16, 180 * 16);
    }
}

void Freccia(QPainter& p, QPointF da, QPointF a, const QColor& colore, double spessore = 6)
{
    // The shaft is drawn at the full `spessore`, with round caps from Tratto.
    p.setPen(Tratto(colore, spessore));
    p.drawLine(da, a);
    const QLineF l(a, da);
    const double ang = std::atan2(-l.dy(), l.dx());
    const double lung = spessore * 2.2;
    QPolygonF punta;
    punta << a + QPointF(std::cos(ang + 0.5) * lung, -std::sin(ang + 0.5) * lung) * 1.0
          << a + QPointF(std::cos(ang - 0.5) * lung, -std::sin(ang - 0.5) * lung) << a;
    // The head gets a thinner rounded outline, at 0.6 × `spessore`, in the same colour, which
    // softens its three corners.
    p.setPen(Tratto(colore, spessore * 0.6));
    p.setBrush(colore);
    // the head, drawn beyond the end of the shaft
    const QPointF dir = (a - da) / QLineF(da, a).length();
    const QPointF fine = a + dir * spessore;
    const QPointF n(-dir.y(), dir.x());
    QPolygonF testa;
    testa << fine << a - dir * spessore * 0.6 + n * spessore * 1.5 << a - dir * spessore * 0.6 - n * spessore * 1.5;
    p.drawPolygon(testa);
}

void Busta(QPainter& p, QRectF r, const QColor& colore)
{
    p.setPen(Tratto(kBordo, 2));
    p.setBrush(colore);
    p.drawRoundedRect(r, 3, 3);
    QPainterPath v;
    v.moveTo(r.left() + 2, r.top() + 2);
    // The flap is a V from the top corners down to 55% of the height. Its brush is cleared so the
    // body colour shows inside the V.
    v.lineTo(r.center().x(), r.top() + r.height() * 0.55);
    v.lineTo(r.right() - 2, r.top() + 2);
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
}

// A coin seen edge-on: an ellipse only 42% as tall as it is wide. For r = 18 that is 7.56 units,
// so coins stacked 8 units apart just overlap.
void Moneta(QPainter& p, QPointF c, double r)
{
    p.setPen(Tratto(QColor(0x9c, 0x73, 0x12), 2));
    p.setBrush(kGiallo);
    p.drawEllipse(c, r, r * 0.42);
}

void Pdf(QPainter& p)
{
    // The lines start 18 units lower (daRiga) so they clear the sheet's top. The red label is
    // drawn afterwards and overlaps the sheet's left edge (x 6 to 40 against 12 to 52).
    Foglio(p, 12, 4, 40, 54, 3, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(kRosso);
    p.drawRoundedRect(QRectF(6, 30, 34, 18), 3, 3);
    Testo(p, QRectF(6, 30, 34, 18), QStringLiteral("PDF"), 13, Qt::white);
}

// Ribbon drawings keyed by the file's base name, all in 0 to 64 coordinates. The map is built
// once, on first use. std::map iterates in key order, so main writes the files alphabetically and
// stops at the first one that fails to save.
const std::map<QString, std::function<void(QPainter&)>>& Disegni()
{
    static const std::map<QString, std::function<void(QPainter&)>> d = {
        {QStringLiteral("anagrafiche_persone"),
         [](QPainter& p) {
             // The lighter figure is drawn first so the larger dark one overlaps it in front.
             Persona(p, 40, 30, 26, kAzzurro);
             Persona(p, 24, 38, 30, kBlu);
         }},
        {QStringLiteral("contratti"),
         [](QPainter& p) {
             Foglio(p, 10, 4, 40, 54, 5);
             // a pen signing at the bottom
             p.save();
             p.translate(44, 40);
             p.rotate(45);
             p.setPen(Tratto(kBordo, 1.5));
             p.setBrush(kArancio);
             // The pen's body runs from -22 to 4 along its own axis, and the nib continues to 12.
             // After the 45° turn at (44, 40), the nib points down and to the left, toward the
             // signature.
             p.drawRect(QRectF(-4, -22, 8, 26));
             p.setBrush(kBordo);
             QPolygonF punta;
             punta << QPointF(-4, 4) << QPointF(4, 4) << QPointF(0, 12);
             p.drawPolygon(punta);
             p.restore();
             p.setPen(Tratto(kBlu, 2));
             QPainterPath firma;
             firma.moveTo(14, 50);
             firma.cubicTo(18, 42, 22, 56, 26, 48);
             firma.cubicTo(29, 44, 31, 54, 36, 50);
             p.setBrush(Qt::NoBrush);
             p.drawPath(firma);
         }},
        {QStringLiteral("cedolino"),
         [](QPainter& p) {
             Foglio(p, 10, 4, 44, 56, 2);
             Euro(p, QPointF(32, 38), 30, kVerde);
         }},
        {QStringLiteral("elaborazione_cedolini"),
         [](QPainter& p) {
             Foglio(p, 4, 4, 40, 52, 2);
             Euro(p, QPointF(24, 34), 24, kVerde);
             Ingranaggio(p, QPointF(46, 46), 15, kArancio);
         }},
        {QStringLiteral("stampa_cedolini"),
         [](QPainter& p) {
             // The callback holds the painter by reference, which is only used while Stampante is
             // running.
             Stampante(p, [&p] {
                 Foglio(p, 16, 40, 32, 22, 0);
                 Euro(p, QPointF(32, 52), 16, kVerde);
             });
         }},
        {QStringLiteral("stampa_moduli"),
         [](QPainter& p) {
             // Same printer, with a sheet carrying two lines instead of the euro.
             Stampante(p, [&p] { Foglio(p, 16, 40, 32, 22, 2); });
         }},
        {QStringLiteral("report_documenti"),
         [](QPainter& p) {
             // an identity card with a clock: documents that expire
             p.setPen(Tratto(kBordo, 2));
             p.setBrush(QColor(0xe8, 0xf0, 0xf8));
             p.drawRoundedRect(QRectF(4, 12, 50, 34), 4, 4);
             Persona(p, 17, 30, 16, kBlu);
             p.setPen(Tratto(QColor(0x9a, 0xa6, 0xb2), 2));
             p.drawLine(QPointF(28, 22), QPointF(48, 22));
             p.drawLine(QPointF(28, 29), QPointF(48, 29));
             p.drawLine(QPointF(28, 36), QPointF(42, 36));
             p.setPen(Tratto(kRosso.darker(130), 2));
             p.setBrush(Qt::white);
             // The clock face is drawn last, over the card's bottom-right corner. The hands point
             // up and to the right from its centre.
             p.drawEllipse(QPointF(46, 46), 14, 14);
             p.setPen(Tratto(kRosso, 3));
             p.drawLine(QPointF(46, 46), QPointF(46, 37));
             p.drawLine(QPointF(46, 46), QPointF(53, 49));
         }},
        {QStringLiteral("minimi"),
         [](QPainter& p) {
             // Drawn from the bottom coin up, so each coin covers the top of the one beneath and
             // the stack reads as piled.
             Moneta(p, QPointF(24, 52), 18);
             Moneta(p, QPointF(24, 44), 18);
             Moneta(p, QPointF(24, 36), 18);
             Moneta(p, QPointF(24, 28), 18);
             p.setPen(Tratto(kBlu.darker(120), 2));
             p.setBrush(kBlu);
             p.drawEllipse(QPointF(45, 22), 15, 15);
             Euro(p, QPointF(45, 22), 20, Qt::white);
         }},
        {QStringLiteral("contributi"),
         [](QPainter& p) {
             p.setPen(Tratto(kBordo, 2));
             p.drawLine(QPointF(6, 58), QPointF(58, 58));
             p.drawLine(QPointF(6, 58), QPointF(6, 6));
             const QColor colori[] = {kAzzurro, kBlu, kVerde};
             const double altezze[] = {18, 32, 46};
             // The three bars stand on y 56, just above the axis at 58, at x 12, 28 and 44.
             // Heights 18, 32 and 46 put their tops at 38, 24 and 10.
             for (int i = 0; i < 3; ++i)
             {
                 p.setPen(Tratto(colori[i].darker(140), 1.5));
                 p.setBrush(colori[i]);
                 p.drawRect(QRectF(12 + i * 16, 56 - altezze[i], 12, altezze[i]));
             }
         }},
        {QStringLiteral("indennita"),
         [](QPainter& p) {
             Foglio(p, 6, 4, 38, 50, 4);
             p.setPen(Tratto(kVerde.darker(140), 2));
             p.setBrush(kVerde);
             p.drawEllipse(QPointF(44, 44), 16, 16);
             // A thick white cross on the green disc; the 5-unit pen with round caps gives it
             // rounded arms.
             p.setPen(Tratto(Qt::white, 5));
             p.drawLine(QPointF(44, 35), QPointF(44, 53));
             p.drawLine(QPointF(35, 44), QPointF(53, 44));
         }},
        {QStringLiteral("invio_comunicazioni"),
         [](QPainter& p) {
             Busta(p, QRectF(4, 16, 44, 32), QColor(0xfd, 0xf6, 0xe3));
             // The arrow leaves the envelope's lower-right corner diagonally upward.
             Freccia(p, QPointF(36, 52), QPointF(52, 36), kVerde, 5);
         }},
        {QStringLiteral("manuale"),
         [](QPainter& p) {
             p.setPen(Tratto(kBlu.darker(150), 2));
             p.setBrush(kBlu);
             p.drawRoundedRect(QRectF(12, 4, 40, 54), 3, 3);
             p.setBrush(kCarta);
             // The page edge shows under the cover, and the lighter strip on the left reads as the
             // spine.
             p.drawRect(QRectF(16, 52, 36, 8));
             p.setBrush(kBlu.lighter(160));
             p.setPen(Qt::NoPen);
             p.drawRect(QRectF(12, 4, 6, 48));
             p.setBrush(Qt::white);
             p.drawRoundedRect(QRectF(23, 12, 24, 14), 2, 2);
             Testo(p, QRectF(23, 12, 24, 14), QStringLiteral("?"), 12, kBlu);
         }},
        {QStringLiteral("documenti"),
         [](QPainter& p) {
             p.setPen(Tratto(QColor(0xa8, 0x7a, 0x10), 2));
             p.setBrush(QColor(0xf5, 0xc8, 0x5a));
             QPainterPath cartella;
             cartella.moveTo(4, 14);
             cartella.lineTo(22, 14);
             cartella.lineTo(27, 20);
             cartella.lineTo(60, 20);
             cartella.lineTo(60, 56);
             cartella.lineTo(4, 56);
             // The folder back has a tab at top left. The sheet is drawn into it next, and the
             // front flap at 718 covers the sheet's lower part.
             cartella.closeSubpath();
             p.drawPath(cartella);
             Foglio(p, 14, 8, 30, 36, 3);
             p.setBrush(QColor(0xf9, 0xd7, 0x7e));
             p.setPen(Tratto(QColor(0xa8, 0x7a, 0x10), 2));
             p.drawRect(QRectF(4, 28, 56, 28));
             p.setPen(Qt::NoPen);
             p.setBrush(kRosso);
             p.drawRoundedRect(QRectF(34, 34, 24, 14), 2, 2);
             Testo(p, QRectF(34, 34, 24, 14), QStringLiteral("PDF"), 9, Qt::white);
         }},
        {QStringLiteral("documento_pdf"), [](QPainter& p) { Pdf(p); }},
        {QStringLiteral("anagrafica_azienda"),
         [](QPainter& p) {
             p.setPen(Tratto(kBordo, 2));
             p.setBrush(QColor(0xc9, 0xd6, 0xe3));
             p.drawRect(QRectF(8, 10, 30, 48));
             p.setBrush(QColor(0xa9, 0xbb, 0xcd));
             p.drawRect(QRectF(38, 26, 18, 32));
             p.setPen(Qt::NoPen);
             p.setBrush(kBlu);
             // A 4 × 3 grid of windows on the tall block, spaced 8.5 units across and 9 down, plus
             // three on the low block. The orange rectangle is the door.
             for (int r = 0; r < 4; ++r)
                 for (int c = 0; c < 3; ++c)
                     p.drawRect(QRectF(12 + c * 8.5, 15 + r * 9, 5, 5));
             for (int r = 0; r < 3; ++r)
                 p.drawRect(QRectF(44, 31 + r * 8, 6, 4));
             p.setBrush(kArancio);
             p.drawRect(QRectF(19, 48, 8, 10));
         }},
        {QStringLiteral("gestione_utenti"),
         [](QPainter& p) {
             Persona(p, 26, 32, 32, kBlu);
             // a key
             p.setPen(Tratto(QColor(0x9c, 0x73, 0x12), 2));
             p.setBrush(kGiallo);
             // The key's bow. The shaft and one bit run diagonally from it, and the white dot at
             // 754 is the hole in the bow.
             p.drawEllipse(QPointF(44, 44), 8, 8);
             p.setPen(Tratto(QColor(0x9c, 0x73, 0x12), 4));
             p.drawLine(QPointF(50, 50), QPointF(60, 60));
             p.drawLine(QPointF(56, 56), QPointF(52, 60));
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(42, 42), 2.5, 2.5);
         }},
        {QStringLiteral("email"),
         [](QPainter& p) {
             Busta(p, QRectF(4, 12, 50, 36), QColor(0xe8, 0xf0, 0xf8));
             p.setPen(Tratto(kBlu.darker(130), 2));
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(46, 46), 14, 14);
             Testo(p, QRectF(32, 31, 28, 28), QStringLiteral("@"), 20, kBlu);
         }},
        {QStringLiteral("connessione_database"),
         [](QPainter& p) {
             Database(p, 6, 6, 34, 44, kAzzurro);
             // a plug
             p.setPen(Tratto(kGrigio.darker(130), 2));
             p.setBrush(kGrigio);
             // The plug's body, with two prongs upward and the cable downward, overlapping the
             // cylinder's lower right.
             p.drawRoundedRect(QRectF(38, 38, 18, 14), 3, 3);
             p.setPen(Tratto(kGrigio.darker(130), 3));
             p.drawLine(QPointF(43, 38), QPointF(43, 31));
             p.drawLine(QPointF(51, 38), QPointF(51, 31));
             p.drawLine(QPointF(47, 52), QPointF(47, 60));
         }},
        {QStringLiteral("backup_database"),
         [](QPainter& p) {
             Database(p, 4, 4, 34, 42, kAzzurro);
             // a disk receiving the copy
             p.setPen(Tratto(kBordo, 2));
             p.setBrush(kBlu);
             // A diskette overlapping the cylinder; the two white rectangles are its shutter and
             // label. The short arrow points down from the cylinder.
             p.drawRoundedRect(QRectF(34, 34, 26, 26), 3, 3);
             p.setBrush(Qt::white);
             p.drawRect(QRectF(39, 34, 16, 9));
             p.drawRect(QRectF(39, 49, 16, 11));
             Freccia(p, QPointF(20, 48), QPointF(20, 56), kVerde, 4);
         }},
        {QStringLiteral("importazione_database"),
         [](QPainter& p) {
             // The cylinder is shifted right to leave room for the incoming arrow, which ends at
             // its left side.
             Database(p, 24, 10, 34, 46, kAzzurro);
             Freccia(p, QPointF(4, 34), QPointF(26, 34), kArancio, 6);
         }},
        {QStringLiteral("log_sistema"),
         [](QPainter& p) {
             p.setPen(Tratto(kBordo, 2));
             p.setBrush(QColor(0xc2, 0x9a, 0x6b));
             p.drawRoundedRect(QRectF(8, 8, 40, 52), 3, 3);
             p.setBrush(kCarta);
             p.drawRect(QRectF(12, 14, 32, 42));
             p.setBrush(kGrigio);
             p.drawRoundedRect(QRectF(20, 4, 16, 8), 2, 2);
             p.setPen(Tratto(QColor(0x9a, 0xa6, 0xb2), 2));
             for (int i = 0; i < 5; ++i)
                 p.drawLine(QPointF(16, 21 + i * 7), QPointF(38, 21 + i * 7));
             // a magnifier over the list
             p.setPen(Tratto(kBlu, 4));
             // The lens is translucent (alpha 200) so the listed lines stay faintly visible
             // through it.
             p.setBrush(QColor(255, 255, 255, 200));
             p.drawEllipse(QPointF(44, 42), 9, 9);
             p.drawLine(QPointF(50.5, 48.5), QPointF(59, 57));
         }},
        {QStringLiteral("aiuto"),
         [](QPainter& p) {
             p.setPen(Tratto(Qt::white, 3));
             p.setBrush(kBlu.lighter(120));
             // The white outline sets the disc apart on a dark ribbon.
             p.drawEllipse(QPointF(32, 32), 26, 26);
             Testo(p, QRectF(6, 6, 52, 52), QStringLiteral("?"), 38, Qt::white);
         }},
    };
    return d;
}
/// A calendar page with its two rings and a grid of days; `oggi` marks one day.
void Calendario(QPainter& p, const QColor& testata)
{
    p.setPen(Tratto(kBordo, 2));
    p.setBrush(kCarta);
    // The header band repaints the top 12 units of the same rounded rectangle in the given colour.
    // The two thick strokes crossing its top edge are the rings.
    p.drawRoundedRect(QRectF(6, 10, 52, 48), 4, 4);
    p.setBrush(testata);
    p.drawRoundedRect(QRectF(6, 10, 52, 12), 4, 4);
    p.setPen(Tratto(kBordo, 3));
    p.drawLine(QPointF(18, 5), QPointF(18, 15));
    p.drawLine(QPointF(46, 5), QPointF(46, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x9a, 0xa6, 0xb2));
    // Day cells in 3 rows of 4, spaced 11 across and 9 down.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            p.drawRect(QRectF(12 + c * 11, 27 + r * 9, 7, 5));
}

/// A round clock face with its hands at about ten past two.
void Orologio(QPainter& p, QPointF c, double r, const QColor& colore)
{
    // The face is filled with paper white. Both hands start at the centre: one points straight up
    // at 0.65 × r, the other points right and slightly down at half the radius.
    p.setPen(Tratto(colore.darker(140), 3));
    p.setBrush(kCarta);
    p.drawEllipse(c, r, r);
    p.setPen(Tratto(kBordo, 3));
    p.drawLine(c, QPointF(c.x(), c.y() - r * 0.65));
    p.drawLine(c, QPointF(c.x() + r * 0.5, c.y() + r * 0.15));
}

// The icons of the month page, drawn on 64 units and saved at 48 pixels.
const std::map<QString, std::function<void(QPainter&)>>& DisegniPagina()
{
    // Icons of the month page, keyed by file base name. main saves them at 48 pixels, a scale of
    // 0.75.
    static const std::map<QString, std::function<void(QPainter&)>> d = {
        {QStringLiteral("warning"),
         [](QPainter& p) {
             QPainterPath t;
             t.moveTo(32, 5);
             t.lineTo(60, 56);
             t.lineTo(4, 56);
             t.closeSubpath();
             p.setPen(Tratto(kArancio.darker(140), 3));
             p.setBrush(kGiallo);
             p.drawPath(t);
             // The exclamation mark is centred in the lower part of the triangle, where the
             // triangle is wide enough.
             Testo(p, QRectF(4, 18, 56, 38), QStringLiteral("!"), 34, QColor(0x3b, 0x2a, 0x05));
         }},
        {QStringLiteral("RiepilogoTotali"),
         [](QPainter& p) {
             // The last argument 0 is the default daRiga, given explicitly. The thicker blue line
             // below the text lines is the total.
             Foglio(p, 8, 4, 40, 54, 4, 0);
             // the total line and a coin with the euro
             p.setPen(Tratto(kBlu, 3));
             p.drawLine(QPointF(14, 46), QPointF(36, 46));
             p.setPen(Tratto(kVerde.darker(140), 2));
             p.setBrush(kVerde.lighter(120));
             p.drawEllipse(QPointF(46, 46), 14, 14);
             Euro(p, QPointF(46, 46), 16, Qt::white);
         }},
        {QStringLiteral("RiepilogoMensile"),
         [](QPainter& p) {
             Calendario(p, kBlu);
             p.setPen(Tratto(kVerde, 5));
             p.setBrush(Qt::NoBrush);
             QPainterPath v;
             // A check mark across the lower right of the calendar.
             v.moveTo(30, 44);
             v.lineTo(38, 52);
             v.lineTo(58, 30);
             p.drawPath(v);
         }},
        {QStringLiteral("PremiLiquidazioni"),
         [](QPainter& p) {
             // a gift box with its ribbon
             p.setPen(Tratto(kRosso.darker(140), 2));
             p.setBrush(kRosso);
             p.drawRect(QRectF(8, 26, 48, 32));
             p.setBrush(kRosso.lighter(115));
             p.drawRect(QRectF(4, 18, 56, 10));
             p.setPen(Qt::NoPen);
             p.setBrush(kGiallo);
             // The vertical ribbon is unstroked, so it crosses both the box and the lid without an
             // outline. The two ellipses above it form the bow.
             p.drawRect(QRectF(28, 18, 8, 40));
             p.setPen(Tratto(kGiallo.darker(130), 3));
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(16, 7, 16, 12));
             p.drawEllipse(QRectF(32, 7, 16, 12));
         }},
        {QStringLiteral("TFR"),
         [](QPainter& p) {
             // a money box filling up
             p.setPen(Tratto(kBlu.darker(130), 2));
             p.setBrush(kAzzurro);
             // The body, two legs and a snout. The dark line on the back is the coin slot, and the
             // coin above it is about to drop in.
             p.drawEllipse(QRectF(6, 20, 46, 34));
             p.drawRect(QRectF(14, 50, 6, 8));
             p.drawRect(QRectF(38, 50, 6, 8));
             p.setBrush(kAzzurro.lighter(120));
             p.drawEllipse(QRectF(48, 30, 10, 10));
             p.setPen(Tratto(kBlu.darker(150), 3));
             p.drawLine(QPointF(22, 26), QPointF(34, 26));
             p.setPen(Tratto(QColor(0x9c, 0x73, 0x12), 2));
             p.setBrush(kGiallo);
             p.drawEllipse(QPointF(28, 10), 8, 8);
             Euro(p, QPointF(28, 10), 10, QColor(0x6b, 0x4e, 0x0a));
         }},
        {QStringLiteral("Ferie"),
         [](QPainter& p) {
             // a sun over the sea
             p.setPen(Qt::NoPen);
             p.setBrush(kGiallo);
             p.drawEllipse(QPointF(32, 28), 13, 13);
             p.setPen(Tratto(kArancio, 3));
             // Eight rays, one every π/4, run from radius 17 to 24 around the sun's centre. This
             // leaves a 4-unit gap from the sun's radius of 13.
             for (int i = 0; i < 8; ++i)
             {
                 const double a = i * M_PI / 4;
                 p.drawLine(QPointF(32 + 17 * std::cos(a), 28 + 17 * std::sin(a)),
                            QPointF(32 + 24 * std::cos(a), 28 + 24 * std::sin(a)));
             }
             p.setPen(Qt::NoPen);
             p.setBrush(kAzzurro);
             // The sea is a wide band along the bottom, and the white strokes are waves.
             p.drawRoundedRect(QRectF(2, 46, 60, 14), 4, 4);
             p.setPen(Tratto(Qt::white, 2));
             p.drawLine(QPointF(10, 52), QPointF(22, 52));
             p.drawLine(QPointF(34, 55), QPointF(50, 55));
         }},
        {QStringLiteral("Permessi"),
         [](QPainter& p) {
             Orologio(p, QPointF(28, 30), 22, kBlu);
             p.setPen(Tratto(kVerde.darker(140), 2));
             p.setBrush(kVerde);
             // The green badge with a plus overlaps the clock's lower right.
             p.drawEllipse(QPointF(48, 48), 12, 12);
             p.setPen(Tratto(Qt::white, 3));
             p.drawLine(QPointF(48, 42), QPointF(48, 54));
             p.drawLine(QPointF(42, 48), QPointF(54, 48));
         }},
        {QStringLiteral("Tredicesima"),
         [](QPainter& p) {
             Calendario(p, kArancio);
             p.setPen(Qt::NoPen);
             // A nearly opaque white panel (alpha 230) covers the day grid so that "13" stays
             // readable on it.
             p.setBrush(QColor(255, 255, 255, 230));
             p.drawRoundedRect(QRectF(14, 26, 36, 28), 4, 4);
             Testo(p, QRectF(6, 24, 52, 32), QStringLiteral("13"), 24, kArancio.darker(150));
         }},
        {QStringLiteral("OrarioDiLavoro"),
         [](QPainter& p) {
             Calendario(p, kVerde);
             // The clock covers the calendar's lower right, over part of the day grid.
             Orologio(p, QPointF(44, 44), 16, kVerde);
         }},
        {QStringLiteral("DatiDelContratto"),
         [](QPainter& p) {
             Foglio(p, 10, 4, 40, 54, 5, 0);
             // a signature
             p.setPen(Tratto(kBlu, 2.5));
             p.setBrush(Qt::NoBrush);
             QPainterPath firma;
             firma.moveTo(16, 52);
             firma.cubicTo(22, 40, 26, 58, 32, 48);
             firma.cubicTo(36, 42, 38, 54, 46, 50);
             p.drawPath(firma);
         }},
    };
    return d;
}

/// Draws a picture `lato` pixels square into the file; true when saved.
bool Salva(const std::function<void(QPainter&)>& disegno, int lato, const QString& file)
{
    // Premultiplied ARGB filled with transparent, so anything the drawing leaves untouched stays
    // transparent in the PNG.
    QImage immagine(lato, lato, QImage::Format_ARGB32_Premultiplied);
    immagine.fill(Qt::transparent);
    QPainter p(&immagine);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Every drawing uses a 64-unit grid, so scaling by lato / 64 fits it to the picture. That is
    // 0.5 for 32 pixels, 0.75 for 48 and 1 for 64.
    p.scale(lato / 64.0, lato / 64.0);
    disegno(p);
    // Painting is ended before saving so the image is complete. The format follows the .png suffix
    // of `file`.
    p.end();
    return immagine.save(file);
}
} // namespace

int main(int argc, char** argv)
{
    // A QGuiApplication is created before any drawing, since the drawings render text with QFont.
    QGuiApplication app(argc, argv);
    // The folder is the first argument, defaulting to the current directory. It is not created
    // here, so saves into a missing folder fail and the program exits with 1.
    const QString cartella = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("pagina"))
    {
        // With "pagina", only the page icons are written, each at 48 pixels, for example TFR.png.
        // The ribbon pictures are left alone.
        for (const auto& [nome, disegno] : DisegniPagina())
            if (!Salva(disegno, 48, cartella + u'/' + nome + QStringLiteral(".png")))
                return 1;
        return 0;
    }
    for (const auto& [nome, disegno] : Disegni())
        for (const int lato : {32, 64})
            if (!Salva(disegno, lato,
                       cartella + u'/' + nome + (lato == 64 ? QStringLiteral("@2x") : QString()) + QStringLiteral(".png")))
                return 1;
    return 0;
}
