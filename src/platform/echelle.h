// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#pragma once
// Twips become pixels here and nowhere else. The panels were drawn for an 800x600 screen at
// 15 twips a pixel; the factor keeps their share of any screen, fonts included.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace echelle {

// Sets the factor from the screen's size: min(width / 800, height / 600).
void initialiser(const QSize& ecran);
// Sets the factor from the primary screen (1 when there is none).
void initialiser_ecran_principal();
double facteur();

int px(double twips);
QPoint point(double x, double y);
QSize taille(double largeur, double hauteur);
QRect rect(double x, double y, double largeur, double hauteur);

// A font of the design's families (Arial, Courier New, MS Sans Serif, Times New Roman,
// Wingdings), scaled with the layout. Installed metric-compatible fonts stand in for them, and
// the font then names the one installed.
QFont police(const QString& famille, double points, bool gras = false, bool italique = false);
// The Wingdings arrows 239-243 as Unicode arrows (a font that has them is chosen by police()).
QString caractere_wingdings(int code);

// Colours of the 16-colour standard palette.
QColor couleur(int numero);
// A colour written &H00BBGGRR&.
QColor couleur_bgr(quint32 valeur);

} // namespace echelle
