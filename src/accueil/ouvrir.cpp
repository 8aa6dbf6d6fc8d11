// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "ouvrir.h"

#include "common/etat_commun.h"
#include "groups/liste_exercices.h"
#include "platform/ajustement.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/garde_clic.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QStyle>

namespace {

// A click chooses at once; from the keyboard the arrows (and typed letters) only move the framed
// line, and Space or Enter chooses it: a pupil can look down the list before he picks.
class ListeAuClavier : public ListeSansCourant {
public:
    explicit ListeAuClavier(QWidget* parent)
        : ListeSansCourant(parent)
    {
    }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(
        const QModelIndex& index, const QEvent* e) const override
    {
        if (recherche || (e && e->type() == QEvent::KeyPress))
            return QItemSelectionModel::NoUpdate;
        return ListeSansCourant::selectionCommand(index, e);
    }
    void keyboardSearch(const QString& texte) override
    {
        recherche = true;
        ListeSansCourant::keyboardSearch(texte);
        recherche = false;
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        // While a title is being typed ("les c"), Space is one of its letters: only Enter, or
        // Space after the typing pause, takes the line.
        const bool en_recherche = frappe.isValid()
            && frappe.elapsed() < QApplication::keyboardInputInterval();
        if (e->key() == Qt::Key_Space && en_recherche && !(e->modifiers() & ~Qt::ShiftModifier)) {
            e->accept();
            keyboardSearch(QStringLiteral(" "));
            frappe.start();
            return;
        }
        if (!touche_activation(e)) {
            const QString texte = e->text();
            // A letter goes on with the title; any other key (an arrow) ends the typing.
            if (!texte.isEmpty() && texte.at(0).isPrint() && !texte.at(0).isSpace()
                && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                frappe.start();
            else
                frappe.invalidate();
            ListeSansCourant::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!e->isAutoRepeat() && currentItem())
            currentItem()->setSelected(true);
    }

private:
    bool recherche = false;
    QElapsedTimer frappe;
};

} // namespace

ouvrir::ouvrir(EtatCommun& e, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , etat(e)
    , exercices(e.chemin_exercices())
{
    setModal(true);
    setWindowTitle(etat.nom_eleve + QStringLiteral(" - ") + etat.texte_caption(300));
    setFixedSize(echelle::taille(6930, 4875));
    colorer(this, Qt::black, echelle::couleur(7));

    Liste_disponibles = new ListeAuClavier(this);
    Liste_disponibles->setItemDelegate(new DelegueDeuxColonnes(colonne_nom_fichier, Liste_disponibles));
    Liste_disponibles->setAccessibleName(etat.texte_caption(300));
    Liste_disponibles->setGeometry(echelle::rect(0, 0, 6930, 4140));
    // A fixed-pitch font: the titles are cut to 45 characters, so the file names line up.
    Liste_disponibles->setFont(echelle::police(QStringLiteral("Courier New"), 12, true));
    colorer(Liste_disponibles, echelle::couleur(1), echelle::couleur(7));
    Liste_disponibles->setSelectionMode(QAbstractItemView::SingleSelection);
    // Titles and file names fit the width (remplir sizes the font), with no scroll bar.
    Liste_disponibles->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Liste_disponibles->setTextElideMode(Qt::ElideNone);
    connect(Liste_disponibles, &QListWidget::itemSelectionChanged, this, &ouvrir::choisir);

    Etiqu_conseil = new QLabel(this);
    Etiqu_conseil->setTextFormat(Qt::PlainText);
    Etiqu_conseil->setGeometry(echelle::rect(120, 4320, 6000, 420));
    Etiqu_conseil->setFont(echelle::police(QStringLiteral("Arial"), 8.25, true));
    colorer(Etiqu_conseil, echelle::couleur(4));

    Forme4 = new Forme(this, 6360, 4260, 450, 450, echelle::couleur(1));
    btn_annuler = new EtiquetteBouton(this);
    btn_annuler->setGeometry(echelle::rect(6375, 4275, 420, 420));
    btn_annuler->setAlignment(Qt::AlignCenter);
    btn_annuler->setText(QStringLiteral("x"));
    btn_annuler->setFont(echelle::police(QStringLiteral("Arial"), 12));
    colorer(btn_annuler, echelle::couleur(1));
    btn_annuler->setCursor(Qt::PointingHandCursor);
    btn_annuler->setFocusPolicy(Qt::TabFocus);
    btn_annuler->setAccessibleName(etat.texte_caption(302));
    connect(btn_annuler, &EtiquetteBouton::clique, this, [this]() {
        colorer(btn_annuler, echelle::couleur(13));
        reject();
    });

    auto* conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher(Liste_disponibles, etat.texte_caption(301));
    conseil->attacher(Liste_disponibles->viewport(), etat.texte_caption(301));
    conseil->attacher(btn_annuler, etat.texte_caption(302));
    conseil->attacher_fond(this);
    conseil->attacher_fond(Etiqu_conseil);

    // The chooser opens under the mouse of the click that asked for it: the second click of a
    // pupil's double-click must not choose an exercise for him.
    // Nor the Enter key that opened it, pressed again at once.
    garde = new GardeDoubleClic(this);
    garde->proteger(this);
    garde->garder(GardeDoubleClic::Entrees::SourisEtClavier);
    garde->armer();
    new CadreFocus(this);

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void ouvrir::remplir(const QStringList& entrees)
{
    remplissage = true;
    remplir_deux_colonnes(Liste_disponibles, entrees, colonne_nom_fichier);
    // The font is made just small enough for the longest line, file name included, beside the
    // vertical scroll bar; the rounding of a scaled font must not cut the names' column.
    QString longue;
    for (const QString& e : entrees)
        if (e.size() > longue.size())
            longue = e;
    // A name longer than eight letters and an extension is not worth a smaller title.
    longue.truncate(45 + 12);
    const int marge = 2 * Liste_disponibles->frameWidth()
        + Liste_disponibles->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Liste_disponibles)
        + 2 * Liste_disponibles->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Liste_disponibles)
        + 2 * CadreFocus::epaisseur() + 12;
    Liste_disponibles->setFont(police_ajustee(echelle::police(QStringLiteral("Courier New"), 12, true),
        longue, Liste_disponibles->width() - marge));
    remplissage = false;
}

void ouvrir::lister_exercices()
{
    remplir({});
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    remplir(::lister_exercices(exercices, etat.texte_caption(808)));
    QCoreApplication::processEvents();
    QGuiApplication::restoreOverrideCursor();
}

bool ouvrir::lire_liste_classe(const QString& chemin)
{
    const std::optional<ListeClasse> liste = ::lire_liste_classe(chemin, exercices);
    if (!liste)
        return false;
    etat.option_son = liste->option_son;
    etat.option_impression = liste->option_impression;
    remplir(liste->entrees);
    return true;
}

int ouvrir::nombre_entrees() const
{
    return Liste_disponibles->count();
}

QString ouvrir::entree(int i) const
{
    const QListWidgetItem* item = Liste_disponibles->item(i);
    return item ? item->text() : QString();
}

void ouvrir::choisir()
{
    if (remplissage)
        return;
    const QList<QListWidgetItem*> choisis = Liste_disponibles->selectedItems();
    if (choisis.isEmpty())
        return;
    etat.texte_retour = nom_fichier_entree(choisis.first()->text());
    hide();
    QCoreApplication::processEvents();
    QDialog::accept();
}

void ouvrir::reject()
{
    etat.texte_retour.clear();
    hide();
    QCoreApplication::processEvents();
    QDialog::reject();
}
