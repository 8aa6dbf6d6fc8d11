// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "echelle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QtMath>
#include <algorithm>

namespace {

double facteur_courant = 1.0;

void installer_substitutions()
{
    static bool fait = false;
    if (fait)
        return;
    fait = true;
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
}

// The design's family when it is installed, else the first of its stand-ins that is, looked up
// once per family. A font naming a family that is not installed makes the font database sort
// every installed font before it tries the stand-ins: at start-up that was a tenth of the work.
QString famille_installee(const QString& famille)
{
    static QHash<QString, QString> trouvees;
    const auto deja = trouvees.constFind(famille);
    if (deja != trouvees.cend())
        return *deja;
    // The font database needs the application's windowing side; without it, keep the name.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return famille;
    // The installed families read once, and compared as the font database does, without regard
    // to case (asking the database family by family resolves aliases, as costly as the sort).
    static const QHash<QString, QString> installees = [] {
        QHash<QString, QString> h;
        for (const QString& f : QFontDatabase::families())
            h.insert(f.toCaseFolded(), f);
        return h;
    }();
    QString retenue = famille;
    const QStringList essais = QStringList { famille } + QFont::substitutes(famille);
    for (const QString& f : essais) {
        const auto installee = installees.constFind(f.toCaseFolded());
        if (installee != installees.cend()) {
            retenue = *installee;
            break;
        }
    }
    trouvees.insert(famille, retenue);
    return retenue;
}

} // namespace

namespace echelle {

void initialiser(const QSize& ecran)
{
    if (ecran.width() <= 0 || ecran.height() <= 0) {
        facteur_courant = 1.0;
        return;
    }
    facteur_courant = std::min(ecran.width() / 800.0, ecran.height() / 600.0);
}

void initialiser_ecran_principal()
{
    const QScreen* ecran = QGuiApplication::primaryScreen();
    initialiser(ecran ? ecran->geometry().size() : QSize());
}

double facteur()
{
    return facteur_courant;
}

int px(double twips)
{
    return qRound(twips / 15.0 * facteur_courant);
}

QPoint point(double x, double y)
{
    return {px(x), px(y)};
}

QSize taille(double largeur, double hauteur)
{
    return {px(largeur), px(hauteur)};
}

QRect rect(double x, double y, double largeur, double hauteur)
{
    return {point(x, y), taille(largeur, hauteur)};
}

QFont police(const QString& famille, double points, bool gras, bool italique)
{
    installer_substitutions();
    QFont f(famille_installee(famille == QLatin1String("Wingdings") ? QStringLiteral("DejaVu Sans") : famille));
    // Points at 96 dpi, then the layout's factor: text keeps its share of the panels.
    f.setPixelSize(std::max(1, qRound(points * 96.0 / 72.0 * facteur_courant)));
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

QString caractere_wingdings(int code)
{
    switch (code) {
    case 239: return QString(QChar(0x21E6));
    case 240: return QString(QChar(0x21E8));
    case 241: return QString(QChar(0x21E7));
    case 242: return QString(QChar(0x21E9));
    case 243: return QString(QChar(0x2B04));
    case 0x34: return QString(QChar(0x2699)); // the settings sign of the group label
    default: return QString(QChar(code));
    }
}

QColor couleur(int numero)
{
    static const QColor palette[16] = {
        {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
        {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
        {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    return palette[std::clamp(numero, 0, 15)];
}

QColor couleur_bgr(quint32 valeur)
{
    return QColor(int(valeur & 0xFF), int((valeur >> 8) & 0xFF), int((valeur >> 16) & 0xFF));
}

} // namespace echelle
