// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "courbe_progres.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// The two series keep apart for every kind of colour vision: blue and orange, and marks of
// different shapes on lines of different strokes.
const QColor bleu(0, 114, 178);
// The orange series is drawn in a dashed line with hollow squares. The blue series uses a solid
// line with filled rounds.
const QColor orange(213, 94, 0);

// 1, 2 or 5 times a power of ten, at least v (and at least 10).
int arrondi_echelle(int v)
{
    // Example: for v = 37, the powers 1 and 10 give 1, 2, 5, 10 and 20, all too small, then 50.
    // For v = 0 the result is 10, the smallest allowed, and for v = 120 it is 200.
    int puissance = 1;
    while (true) {
        for (int m : { 1, 2, 5 })
            if (m * puissance >= v && m * puissance >= 10)
                return m * puissance;
        puissance *= 10;
    }
}

} // namespace

courbe_progres::courbe_progres(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void courbe_progres::definir_textes(const QString& part, const QString& temps, const QString& vide)
{
    // The legend and the empty-chart message are repainted with the new texts.
    texte_part = part;
    texte_temps = temps;
    texte_vide = vide;
    update();
}

void courbe_progres::definir(const QString& t, const QList<ChampsResultat>& resultats)
{
    titre = t;
    points.clear();
    // For an empty list the title is kept and the points are cleared, so paintEvent shows the
    // empty text. premier and dernier_jour keep their old values.
    if (resultats.isEmpty()) {
        update();
        return;
    }
    // Indexes are sorted by date instead of the results themselves. stable_sort keeps the file
    // order among results of the same day.
    QList<int> ordre(resultats.size());
    for (int i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    std::stable_sort(
        ordre.begin(), ordre.end(), [&](int a, int b) { return resultats[a].date < resultats[b].date; });
    premier = resultats[ordre.front()].date;
    dernier_jour = resultats[ordre.back()].date;
    // The results of one day share its width, in file order.
    for (int i = 0; i < ordre.size();) {
        int fin = i;
        while (fin < ordre.size() && resultats[ordre[fin]].date == resultats[ordre[i]].date)
            ++fin;
        const double jour = double(premier.daysTo(resultats[ordre[i]].date));
        for (int k = i; k < fin; ++k) {
            const ChampsResultat& r = resultats[ordre[k]];
            points.append({ jour + (k - i + 0.5) / (fin - i), double(r.trouvees) / r.total, r.secondes });
        }
        i = fin;
    }
    update();
}

// Because arrondi_echelle never returns less than 10, the time scale is at least 10 even when
// every time is 0. y_temps therefore never divides by zero.
int courbe_progres::haut_echelle_temps() const
{
    int max_secondes = 0;
    for (const Point& pt : points)
        max_secondes = std::max(max_secondes, pt.secondes);
    return arrondi_echelle(max_secondes);
}

void courbe_progres::vider()
{
    titre.clear();
    points.clear();
    update();
}

// The size is given in font units so it follows the font: 40 average characters by 12 lines. The
// minimum is 24 by 7.
QSize courbe_progres::sizeHint() const
{
    const QFontMetrics m(font());
    return { 40 * m.averageCharWidth(), 12 * m.height() };
}

QSize courbe_progres::minimumSizeHint() const
{
    const QFontMetrics m(font());
    return { 24 * m.averageCharWidth(), 7 * m.height() };
}

void courbe_progres::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFontMetrics m(font());
    const int h = m.height();
    // The drawing area is inset by half a line on each side and a quarter line at the top and
    // bottom.
    const QRect zone = rect().adjusted(h / 2, h / 4, -h / 2, -h / 4);

    if (points.isEmpty()) {
        p.setPen(Qt::darkGray);
        p.drawText(zone, Qt::AlignCenter | Qt::TextWordWrap, texte_vide);
        return;
    }

    // Title on the left, legend on the right of the top line.
    const int l_marque = 3 * h;
    const int l_part = m.horizontalAdvance(texte_part), l_temps = m.horizontalAdvance(texte_temps);
    const int l_legende = 2 * l_marque + l_part + l_temps + h;
    p.setPen(Qt::black);
    QFont gras = font();
    gras.setBold(true);
    p.setFont(gras);
    const QRect ligne_haut(zone.left(), zone.top(), zone.width(), h);
    p.drawText(ligne_haut.adjusted(0, 0, -l_legende - h, 0), Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(gras).elidedText(titre, Qt::ElideRight, std::max(0, zone.width() - l_legende - h)));
    p.setFont(font());

    auto marque_rond = [&](QPointF c) {
        p.setPen(QPen(bleu, 1.5));
        p.setBrush(bleu);
        p.drawEllipse(c, h / 5.0, h / 5.0);
    };
    auto marque_carre = [&](QPointF c) {
        p.setPen(QPen(orange, 1.5));
        p.setBrush(Qt::white);
        const double d = h / 5.0;
        p.drawRect(QRectF(c.x() - d, c.y() - d, 2 * d, 2 * d));
    };
    const QPen trait_part(bleu, 2, Qt::SolidLine);
    const QPen trait_temps(orange, 2, Qt::DashLine);
    {
        // The legend is drawn left to right, starting at its width from the right edge.
        int x = zone.right() - l_legende;
        const int y = ligne_haut.center().y();
        p.setPen(trait_part);
        p.drawLine(x, y, x + l_marque - h / 2, y);
        marque_rond(QPointF(x + (l_marque - h / 2) / 2.0, y));
        x += l_marque;
        p.setPen(Qt::black);
        p.drawText(QRect(x, ligne_haut.top(), l_part, h), Qt::AlignLeft | Qt::AlignVCenter, texte_part);
        x += l_part + h;
        p.setPen(trait_temps);
        p.drawLine(x, y, x + l_marque - h / 2, y);
        marque_carre(QPointF(x + (l_marque - h / 2) / 2.0, y));
        x += l_marque;
        p.setPen(Qt::black);
        p.drawText(QRect(x, ligne_haut.top(), l_temps, h), Qt::AlignLeft | Qt::AlignVCenter, texte_temps);
    }

    // The plot: scales on both sides, dates below.
    const int echelle_temps = haut_echelle_temps();
    // The left margin fits "100 %" and the right margin fits the top time label. Two lines above
    // are kept for the title and a gap, and 1.5 lines below for the dates.
    const int l_gauche = m.horizontalAdvance(QStringLiteral("100 %")) + h / 2;
    const int l_droite = m.horizontalAdvance(QString::number(echelle_temps)) + h / 2;
    const QRect trace(zone.left() + l_gauche, zone.top() + 2 * h, zone.width() - l_gauche - l_droite,
        zone.height() - 3 * h - h / 2);
    // A plot smaller than 10 px either way is not drawn, but the title and legend stay.
    if (trace.width() < 10 || trace.height() < 10)
        return;

    // Five grid lines mark 0 to 100 %. Only the even ones are labelled. Example: a scale of 50
    // labels 0, 25 and 50 on the right, against 0 %, 50 % and 100 % on the left.
    for (int k = 0; k <= 4; ++k) {
        const int y = trace.bottom() - k * trace.height() / 4;
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(trace.left(), y, trace.right(), y);
        if (k % 2 == 0) {
            p.setPen(bleu);
            p.drawText(QRect(zone.left(), y - h / 2, l_gauche - h / 4, h), Qt::AlignRight | Qt::AlignVCenter,
                QString::number(k * 25) + QStringLiteral(" %"));
            p.setPen(orange);
            p.drawText(QRect(trace.right() + h / 4, y - h / 2, l_droite, h), Qt::AlignLeft | Qt::AlignVCenter,
                QString::number(echelle_temps * k / 4));
        }
    }
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(trace.bottomLeft(), trace.bottomRight());

    // The span gets one extra day, so the last day gets a full width. Example: days 0 to 3 give 4
    // units, and a point at 3.5 sits at 87.5 % of the width.
    const double jours = double(premier.daysTo(dernier_jour)) + 1.0;
    auto x_de = [&](double jour) { return trace.left() + jour / jours * trace.width(); };
    auto y_part = [&](double part) { return trace.bottom() - part * trace.height(); };
    auto y_temps = [&](int s) {
        return trace.bottom() - double(std::min(s, echelle_temps)) / echelle_temps * trace.height();
    };

    // Dates: the first and the last day, and the middle one when there is room.
    const QString format = QStringLiteral("dd/MM/yy");
    const int l_date = m.horizontalAdvance(QStringLiteral("00/00/00"));
    // Each date has a tick at the centre of its day. The label is clamped so it stays inside the
    // drawing area.
    auto date_sous = [&](const QDate& d) {
        const double x = x_de(premier.daysTo(d) + 0.5);
        p.drawLine(QPointF(x, trace.bottom()), QPointF(x, trace.bottom() + h / 4.0));
        QRectF place(x - l_date / 2.0, trace.bottom() + h / 4.0, l_date, h);
        place.moveLeft(std::clamp(place.left(), double(zone.left()), double(zone.right() - l_date)));
        p.drawText(place, Qt::AlignCenter, d.toString(format));
    };
    date_sous(premier);
    // The last date is shown only when the two ticks are more than 1.2 label widths apart. The
    // middle date needs 3 label widths, and must differ from both ends; with a one-day span the
    // middle is the first day and is skipped.
    if (dernier_jour != premier && x_de(premier.daysTo(dernier_jour)) - x_de(0) > 1.2 * l_date)
        date_sous(dernier_jour);
    const QDate milieu = premier.addDays(premier.daysTo(dernier_jour) / 2);
    if (milieu != premier && milieu != dernier_jour
        && x_de(premier.daysTo(dernier_jour)) - x_de(0) > 3 * l_date)
        date_sous(milieu);

    QPainterPath chemin_part, chemin_temps;
    // The points are joined in their stored order, which is date order.
    for (int i = 0; i < points.size(); ++i) {
        const QPointF a(x_de(points[i].jour), y_part(points[i].part));
        const QPointF b(x_de(points[i].jour), y_temps(points[i].secondes));
        if (i == 0) {
            chemin_part.moveTo(a);
            chemin_temps.moveTo(b);
        } else {
            chemin_part.lineTo(a);
            chemin_temps.lineTo(b);
        }
    }
    p.setBrush(Qt::NoBrush);
    // The time line is drawn first so the share line lies on top of it.
    p.setPen(trait_temps);
    p.drawPath(chemin_temps);
    p.setPen(trait_part);
    p.drawPath(chemin_part);
    // Marks only while they stay apart; a long history is read from its lines.
    if (trace.width() / double(points.size()) >= h / 1.5)
        for (const Point& pt : points) {
            marque_carre(QPointF(x_de(pt.jour), y_temps(pt.secondes)));
            marque_rond(QPointF(x_de(pt.jour), y_part(pt.part)));
        }
}
