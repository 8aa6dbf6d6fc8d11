#include "fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace fichiers {

QString joindre(const QString& dossier, const QString& nom)
{
    if (dossier.isEmpty() || dossier.endsWith(QLatin1Char('/')))
        return dossier + nom;
    return dossier + QLatin1Char('/') + nom;
}

QString chercher(const QString& dossier, const QString& nom)
{
    const QString exact = joindre(dossier, nom);
    if (nom.isEmpty() || QFileInfo::exists(exact))
        return exact;
    const QDir d(dossier.isEmpty() ? QStringLiteral(".") : dossier);
    const QStringList noms = d.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& n : noms)
        if (n.compare(nom, Qt::CaseInsensitive) == 0)
            return joindre(dossier, n);
    return exact;
}

QString chercher_chemin(const QString& chemin)
{
    const int barre = int(chemin.lastIndexOf(QLatin1Char('/')));
    if (barre < 0)
        return chercher(QString(), chemin);
    return chercher(chemin.left(barre + 1), chemin.mid(barre + 1));
}

QStringList lister(const QString& dossier, const QString& motif, bool trier)
{
    const QRegularExpression filtre(
        QRegularExpression::wildcardToRegularExpression(motif), QRegularExpression::CaseInsensitiveOption);
    QStringList retenus;
    const QDir d(dossier);
    if (!d.exists())
        return retenus;
    // Sorted below, if at all: letting QDir sort as well would pay for it twice on a large folder.
    const QStringList noms = d.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& n : noms)
        if (filtre.match(n).hasMatch())
            retenus.append(n);
    if (trier)
        std::sort(retenus.begin(), retenus.end(), [](const QString& a, const QString& b) {
            const int c = a.compare(b, Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a < b;
        });
    return retenus;
}

QString dossier_temporaire()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(QLatin1Char('/')))
        t += QLatin1Char('/');
    return t;
}

} // namespace fichiers
