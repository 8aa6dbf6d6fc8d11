// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "elision.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QToolTip>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QTextDocument>

EtiquetteElidee::EtiquetteElidee(QWidget* parent)
    : QLabel(parent)
{
    // Plain text, so that a name holding markup characters is shown as typed.
    setTextFormat(Qt::PlainText);
    // An Ignored horizontal policy lets the layout give the label any width, even less than its
    // text needs.
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void EtiquetteElidee::definir_texte(const QString& texte)
{
    complet = texte;
    couper();
}

QSize EtiquetteElidee::minimumSizeHint() const
{
    // Width 1, so that a long name never widens the layout; the height stays that of one line.
    return { 1, QLabel::minimumSizeHint().height() };
}

QSize EtiquetteElidee::sizeHint() const
{
    return { 1, QLabel::sizeHint().height() };
}

void EtiquetteElidee::resizeEvent(QResizeEvent* e)
{
    // The base first, then couper() cuts the text again to the new contentsRect width.
    QLabel::resizeEvent(e);
    couper();
}

void EtiquetteElidee::couper()
{
    // A damaged file may hold a "name" of thousands of characters on one line or many.
    QString une_ligne = complet.left(2000);
    // Line breaks become spaces so the name stays on one line. The tip below appears whenever the
    // shown text differs from the whole name, including when only its line breaks were replaced.
    une_ligne.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
    const QString coupe = fontMetrics().elidedText(une_ligne, Qt::ElideRight, contentsRect().width());
    setText(coupe);
    // The tip shows the name as typed, never as markup.
    setToolTip(coupe == complet ? QString() : Qt::convertFromPlainText(complet, Qt::WhiteSpaceNormal));
}

ListeDeroulanteElidee::ListeDeroulanteElidee(QWidget* parent)
    : QComboBox(parent)
{
    // Entries in the open list are cut at the right as well.
    view()->setTextElideMode(Qt::ElideRight);
    // Together with a minimum length of 1, this keeps the closed list from growing to its longest
    // entry.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(1);
    // Every inserted row, from premier to dernier inclusive, gets its whole text as its tip. The
    // text is converted so that markup characters show as typed.
    connect(model(), &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int premier, int dernier) {
        for (int i = premier; i <= dernier; ++i)
            setItemData(i, Qt::convertFromPlainText(itemText(i), Qt::WhiteSpaceNormal), Qt::ToolTipRole);
    });
}

void ListeDeroulanteElidee::changer_entree(int i, const QString& texte)
{
    // An index out of range or an unchanged text changes nothing, and no model change is made.
    if (i < 0 || i >= count() || itemText(i) == texte)
        return;
    setItemText(i, texte);
    setItemData(i, Qt::convertFromPlainText(texte, Qt::WhiteSpaceNormal), Qt::ToolTipRole);
}

void ListeDeroulanteElidee::showPopup()
{
    // Runs first, so that entries filled on demand are present when the list opens.
    if (avant_ouverture)
        avant_ouverture();
    QComboBox::showPopup();
}

void ListeDeroulanteElidee::keyPressEvent(QKeyEvent* e)
{
    // A letter looks for an entry by its text.
    if (avant_ouverture && !e->text().isEmpty() && e->text().at(0).isPrint())
        avant_ouverture();
    QComboBox::keyPressEvent(e);
}

QString ListeDeroulanteElidee::texte_montre() const
{
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    const QRect zone = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The edit field's width from the style, less 2 pixels. paintEvent draws this same string, so
    // bulle() compares against what is actually seen.
    return fontMetrics().elidedText(currentText(), Qt::ElideRight, zone.width() - 2);
}

QString ListeDeroulanteElidee::bulle() const
{
    const QString montre = texte_montre();
    return montre == currentText() ? QString() : currentText();
}

bool ListeDeroulanteElidee::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        const QString texte = bulle();
        if (texte.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(),
                Qt::convertFromPlainText(texte, Qt::WhiteSpaceNormal), this);
        // The event is handled here in both cases, so the base class shows no tip of its own.
        return true;
    }
    return QComboBox::event(e);
}

void ListeDeroulanteElidee::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The frame and arrow are drawn first, then the label with the cut text in place of the whole
    // entry.
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    opt.currentText = texte_montre();
    p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
