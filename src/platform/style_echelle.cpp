// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "style_echelle.h"

#include "echelle.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QtMath>

namespace {

int mis_a_l_echelle(int valeur)
{
    // Scales a pixel size by the layout factor, rounded: 13 at factor 2 gives 26.
    return qRound(valeur * echelle::facteur());
}

// The drop-down arrow's width at the layout's scale, from the base style's own width.
int largeur_fleche(int base)
{
    // Never narrower than the base width, even with a factor below 1.
    return std::max(base, mis_a_l_echelle(base));
}

} // namespace

StyleEchelle::StyleEchelle()
    : QProxyStyle()
{
}

// At factor 1.5 the indicators become qRound(19.5) = 20 pixels, while the other listed metrics
// scale whatever the base style returns.
int StyleEchelle::pixelMetric(PixelMetric metrique, const QStyleOption* option, const QWidget* widget) const
{
    switch (metrique) {
    // The option buttons and check boxes were drawn 13 pixels high at 800x600 (195 twips):
    // their indicator keeps that size, scaled, and is no longer cut.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return mis_a_l_echelle(13);
    case PM_MessageBoxIconSize:
    case PM_SmallIconSize:
    case PM_ButtonIconSize:
    case PM_ListViewIconSize:
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin:
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
    case PM_MenuButtonIndicator:
        return mis_a_l_echelle(QProxyStyle::pixelMetric(metrique, option, widget));
    default:
        return QProxyStyle::pixelMetric(metrique, option, widget);
    }
}

QRect StyleEchelle::subControlRect(ComplexControl controle, const QStyleOptionComplex* option,
    SubControl partie, const QWidget* widget) const
{
    QRect r = QProxyStyle::subControlRect(controle, option, partie, widget);
    // Only the arrow and the edit field move; every other part stays as the base style places it.
    if (controle != CC_ComboBox || (partie != SC_ComboBoxArrow && partie != SC_ComboBoxEditField))
        return r;
    // The arrow's base rectangle is read even when the edit field is asked for, so both parts use
    // the same surplus. The arrow grows leftwards by exactly what the field loses, and they still
    // meet: a 16-pixel arrow at factor 2 gives a surplus of 16.
    const QRect fleche = QProxyStyle::subControlRect(controle, option, SC_ComboBoxArrow, widget);
    const int surplus = largeur_fleche(fleche.width()) - fleche.width();
    if (partie == SC_ComboBoxArrow)
        r.setLeft(r.left() - surplus);
    else
        r.setRight(r.right() - surplus);
    return r;
}

QIcon StyleEchelle::standardIcon(
    StandardPixmap icone, const QStyleOption* option, const QWidget* widget) const
{
    QIcon icon = QProxyStyle::standardIcon(icone, option, widget);
    switch (icone) {
    case SP_MessageBoxInformation:
    case SP_MessageBoxWarning:
    case SP_MessageBoxCritical:
    case SP_MessageBoxQuestion:
        break;
    default:
        return icon;
    }
    // The wanted side comes from this style's own metric, so it is already scaled.
    const int cote = pixelMetric(PM_MessageBoxIconSize, option, widget);
    const QList<QSize> tailles = icon.availableSizes();
    if (icon.isNull() || tailles.isEmpty())
        return icon;
    // The largest available size by width is taken as the source for scaling.
    QSize plus_grande = tailles.first();
    for (const QSize& t : tailles)
        if (t.width() > plus_grande.width())
            plus_grande = t;
    if (plus_grande.width() >= cote)
        return icon;
    // The copy keeps the original sizes and adds one scaled pixmap of `cote` pixels, smoothed and
    // keeping its proportions.
    QIcon agrandie = icon;
    agrandie.addPixmap(
        icon.pixmap(plus_grande).scaled(cote, cote, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return agrandie;
}

void StyleEchelle::drawComplexControl(ComplexControl controle, const QStyleOptionComplex* option,
    QPainter* peintre, const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    // Other controls, and combo boxes drawn without their arrow part, are left entirely to the
    // base style.
    if (controle != CC_ComboBox || !combo || !(combo->subControls & SC_ComboBoxArrow)) {
        QProxyStyle::drawComplexControl(controle, option, peintre, widget);
        return;
    }
    // The base style draws its arrow at a fixed size: the frame is drawn without it, then an
    // arrow that fills its scaled place.
    QStyleOptionComboBox sans_fleche(*combo);
    sans_fleche.subControls &= ~SC_ComboBoxArrow;
    QProxyStyle::drawComplexControl(controle, &sans_fleche, peintre, widget);

    // This goes through the override above, so the arrow fills its widened place.
    const QRect zone = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
    // A downward triangle half the zone's width and half that high: a 32-pixel zone gives 16 by 8,
    // centred.
    const qreal largeur = zone.width() * 0.5;
    const qreal hauteur = largeur * 0.5;
    const QPointF centre = QRectF(zone).center();
    QPainterPath triangle;
    triangle.moveTo(centre.x() - largeur / 2, centre.y() - hauteur / 2);
    triangle.lineTo(centre.x() + largeur / 2, centre.y() - hauteur / 2);
    triangle.lineTo(centre.x(), centre.y() + hauteur / 2);
    triangle.closeSubpath();
    // Saved and restored so the painter's pen, brush and antialiasing do not leak into later
    // drawing.
    peintre->save();
    peintre->setRenderHint(QPainter::Antialiasing);
    peintre->setPen(Qt::NoPen);
    // The arrow takes the button text colour of the enabled or disabled group, so it greys with
    // the control.
    const bool actif = combo->state & State_Enabled;
    peintre->setBrush(
        combo->palette.color(actif ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    peintre->drawPath(triangle);
    peintre->restore();
}

namespace echelle {

void installer_style()
{
    // The application takes ownership of the style object.
    QApplication::setStyle(new StyleEchelle);
}

} // namespace echelle
