#include "messages.h"

#include <QMessageBox>

Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons)
{
    QMessageBox boite(parent);
    // Messages may carry a name, a title or a path: shown as written, never read as markup.
    boite.setTextFormat(Qt::PlainText);
    boite.setText(texte);
    boite.setWindowTitle(titre);
    switch (icone) {
    case Icone::Aucune:
        boite.setIcon(QMessageBox::NoIcon);
        break;
    case Icone::Information:
        boite.setIcon(QMessageBox::Information);
        break;
    case Icone::Question:
        boite.setIcon(QMessageBox::Question);
        break;
    case Icone::Exclamation:
        boite.setIcon(QMessageBox::Warning);
        break;
    case Icone::Erreur:
        boite.setIcon(QMessageBox::Critical);
        break;
    }
    switch (boutons) {
    case Boutons::Ok:
        boite.setStandardButtons(QMessageBox::Ok);
        boite.setEscapeButton(QMessageBox::Ok);
        break;
    case Boutons::OkAnnuler:
        boite.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        boite.setEscapeButton(QMessageBox::Cancel);
        break;
    case Boutons::OuiNon:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        boite.setEscapeButton(QMessageBox::No);
        break;
    case Boutons::OuiNonAnnuler:
        boite.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        boite.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    switch (boite.exec()) {
    case QMessageBox::Ok:
        return Reponse::Ok;
    case QMessageBox::Yes:
        return Reponse::Oui;
    case QMessageBox::No:
        return Reponse::Non;
    default:
        return boutons == Boutons::Ok ? Reponse::Ok
                                      : (boutons == Boutons::OuiNon ? Reponse::Non : Reponse::Annuler);
    }
}
