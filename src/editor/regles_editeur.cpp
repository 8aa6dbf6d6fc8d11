// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "regles_editeur.h"

#include "common/c_fic.h"
#include "platform/fichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString consonnes = QStringLiteral("BCDFGHJKLMNPQRSTVWXZP");
const QString voyelles = QStringLiteral("AEIOUYA");
const QString caracteres_nom = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_.");

// The letter numbered round(r * (n - 1) + 1) from 1.
QChar lettre(const QString& lettres, double r)
{
    const auto n = lettres.size();
    const qsizetype i = std::lround(r * double(n - 1) + 1.0);
    return lettres[std::clamp<qsizetype>(i, 1, n) - 1];
}

bool existe(const QString& dossier, const QString& nom)
{
    return fichier_existe(fichiers::joindre(dossier, nom));
}

} // namespace

Hasard hasard_systeme()
{
    return []() { return QRandomGenerator::global()->generateDouble(); };
}

QString tirer_nom(const QString& dossier, const QString& extension, const Hasard& hasard)
{
    const QString fin = QLatin1Char('.') + extension;
    // Chance alone finds a free name at once in any real folder; the bound only keeps a full
    // folder from holding the editor for ever.
    for (int essai = 0; essai < 2000; ++essai) {
        const double r1 = hasard(), r2 = hasard(), r3 = hasard(), r4 = hasard();
        const QString nom = QString(lettre(consonnes, r1)) + lettre(voyelles, r2) + lettre(consonnes, r3)
            + lettre(voyelles, r4) + fin;
        if (!existe(dossier, nom))
            return nom;
    }
    for (QChar a : consonnes)
        for (QChar b : voyelles)
            for (QChar c : consonnes)
                for (QChar d : voyelles) {
                    const QString nom = QString(a) + b + c + d + fin;
                    if (!existe(dossier, nom))
                        return nom;
                }
    return {};
}

QChar filtrer_touche_nom(QChar c)
{
    if (c == QChar(8))
        return c;
    const QChar capitale = c.toUpper();
    // Only the plain letters: an accented capital is refused like its small letter.
    if (capitale.unicode() < 128 && caracteres_nom.contains(capitale))
        return capitale;
    return {};
}

QString filtrer_nom(const QString& texte)
{
    QString garde;
    for (QChar c : texte) {
        const QChar f = filtrer_touche_nom(c);
        if (!f.isNull() && f != QChar(8))
            garde.append(f);
    }
    return garde;
}

QString completer_nom(const QString& saisie, const QString& extension)
{
    QString nom = saisie.trimmed();
    if (nom.isEmpty())
        return nom;
    if (nom.endsWith(QLatin1Char('.')))
        return nom + extension;
    if (!nom.contains(QLatin1Char('.')))
        return nom + QLatin1Char('.') + extension;
    return nom;
}

bool nom_significatif(const QString& saisie)
{
    const QString nom = saisie.trimmed();
    const qsizetype point = nom.indexOf(QLatin1Char('.'));
    for (QChar c : QStringView(nom).left(point < 0 ? nom.size() : point))
        if (c.isLetterOrNumber())
            return true;
    return false;
}

bool nom_possible(const QString& chemin)
{
    if (partie_fichier(chemin).isEmpty())
        return false;
    if (fichier_existe(chemin))
        return true;
    // A new file of that name, removed at once: an exclusive create, which a link planted under
    // that name (even one leading nowhere) refuses rather than follows.
    const int fd = fichiers::ouvrir(chemin, O_WRONLY | O_CREAT | O_EXCL);
    if (fd < 0)
        return false;
    const bool ferme = ::close(fd) == 0;
    ::unlink(QFile::encodeName(chemin).constData());
    return ferme;
}

bool remplacable(const QString& chemin)
{
    if (!fichier_existe(chemin))
        return false;
    const QFileInfo info(fichiers::chercher_chemin(chemin));
    // The new file is made beside the old one, then takes its place.
    return info.isWritable() && QFileInfo(info.absolutePath()).isWritable();
}

bool meme_fichier(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString ca = QFileInfo(fichiers::chercher_chemin(a)).absoluteFilePath();
    const QString cb = QFileInfo(fichiers::chercher_chemin(b)).absoluteFilePath();
    return ca.compare(cb, Qt::CaseInsensitive) == 0;
}

Enregistrement enregistrer_exercice(const QString& chemin, const ContenuExercice& contenu, QString* erreur)
{
    if (fichier_existe(chemin) && !QFileInfo(fichiers::chercher_chemin(chemin)).isWritable())
        return Enregistrement::LectureSeule;
    return ecrire_exercice(chemin, contenu, erreur) ? Enregistrement::Fait : Enregistrement::Echec;
}
