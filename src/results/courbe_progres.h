// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// A pupil's progress over time, drawn plainly: the share of pairs found (left scale, blue, round
// marks, solid line) and the seconds taken (right scale, orange, square marks, dashed line), one
// mark per result, the dates along the bottom.
#include "ligne_resultat.h"

#include <QList>
#include <QWidget>

class courbe_progres : public QWidget {
public:
    explicit courbe_progres(QWidget* parent = nullptr);

    // Legend of the two series and the text shown when there is nothing to draw.
    void definir_textes(const QString& part, const QString& temps, const QString& vide);
    // The results in file order; they are drawn in date order, a day's results in file order.
    void definir(const QString& titre, const QList<ChampsResultat>& resultats);
    void vider();

    int nombre_points() const { return int(points.size()); }

    struct Point {
        double jour; // days from the first date; a day's results share the day
        double part; // 0 to 1
        int secondes;
    };
    // What is drawn, in drawing order, and the top of the seconds scale.
    const QList<Point>& points_traces() const { return points; }
    QDate premiere_date() const { return premier; }
    int haut_echelle_temps() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString titre, texte_part, texte_temps, texte_vide;
    QList<Point> points;
    QDate premier, dernier_jour;
};
