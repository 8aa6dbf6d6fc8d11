#include "documents.h"

#include "etat_commun.h"
#include "platform/lanceur.h"
#include "platform/messages.h"

lanceur::Resultat ouvrir_document(const EtatCommun& etat, QWidget* parent, const QString& document)
{
    const lanceur::Resultat r = lanceur::lancer(document, document);
    if (r == lanceur::Resultat::Echec)
        boite_message(parent, etat.texte_caption(587), QStringLiteral("ZUMI"), Icone::Erreur, Boutons::Ok);
    return r;
}

void ouvrir_page(const QString& adresse, const QString& modele)
{
    if (adresse.isEmpty())
        return;
    lanceur::lancer(modele, adresse);
}
