#include "messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

namespace {

// Keeps the characters typed into one window rather than letting it have them.
class Recueil : public QObject {
public:
    Recueil(QWidget* fenetre, QString* tape)
        : fenetre(fenetre)
        , tape(tape)
    {
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(objet);
        if (!w || w->window() != fenetre)
            return false;
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const int k = touche->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Escape)
            return false;
        if ((touche->modifiers() & Qt::ControlModifier) && !(touche->modifiers() & Qt::AltModifier))
            return false;
        const QString t = touche->text();
        if (t.isEmpty() || t.front().category() == QChar::Other_Control)
            return false;
        *tape += t;
        return true;
    }

private:
    QWidget* fenetre;
    QString* tape;
};

} // namespace

Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons)
{
    return boite_message(parent, texte, titre, icone, boutons, nullptr);
}

Reponse boite_message(
    QWidget* parent, const QString& texte, const QString& titre, Icone icone, Boutons boutons, QString* tape)
{
    QMessageBox boite(parent);
    Recueil recueil(&boite, tape);
    if (tape)
        qApp->installEventFilter(&recueil);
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
