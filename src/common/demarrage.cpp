#include "demarrage.h"

#include "c_fic.h"
#include "platform/fichiers.h"

#include <QDir>
#include <QSettings>

void fixer_chemins(EtatCommun& etat, const QString& dossier_programme)
{
    etat.fin_ligne = QStringLiteral("\r\n");
    etat.chemin_programme = QDir::fromNativeSeparators(dossier_programme);
    if (!etat.chemin_programme.endsWith(QLatin1Char('/')))
        etat.chemin_programme += QLatin1Char('/');
    etat.chemin_ressources = fichiers::chercher(etat.chemin_programme, QStringLiteral("ressourc")) + QLatin1Char('/');
    etat.captions = TableCaptions();
    etat.captions.charger_captions(etat.chemin_ressources + QStringLiteral("ZUMI.TXT"));
    etat.captions.charger_captions(etat.chemin_ressources + QStringLiteral("VOQ.TXT"));
    etat.reglages = lire_reglages(fichiers::chercher(etat.chemin_ressources, QStringLiteral("zumi.ini")));
    etat.num_classe = 0;
}

Demarrage creer_dossiers(EtatCommun& etat)
{
    const QString groupes = fichiers::chercher(dossier_parent(etat.chemin_programme), QStringLiteral("_groupes"));
    if (!dossier_inscriptible(groupes) && !(QDir().mkpath(groupes) && dossier_inscriptible(groupes)))
        return Demarrage::GroupesImpossible;
    etat.chemin_groupes = groupes + QLatin1Char('/');

    const QString bilan = fichiers::chercher(etat.chemin_programme, QStringLiteral("_bilan"));
    if (!dossier_inscriptible(bilan) && !(QDir().mkpath(bilan) && dossier_inscriptible(bilan)))
        return Demarrage::BilanImpossible;
    etat.chemin_bilan = bilan + QLatin1Char('/');
    return Demarrage::Ok;
}

Reglages lire_reglages(const QString& chemin)
{
    Reglages r;
    if (!fichier_existe(chemin))
        return r;
    QSettings s(chemin, QSettings::IniFormat);
    r.mot_passe_maitre = s.value(QStringLiteral("securite/mot_passe_maitre")).toString();
    r.adresse_web = s.value(QStringLiteral("auteur/adresse_web")).toString();
    for (int i = 1; i <= 9; ++i) {
        const QString ligne = s.value(QStringLiteral("auteur/contact%1").arg(i)).toString();
        if (!ligne.isEmpty())
            r.contact << ligne;
    }
    return r;
}
