// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "ouvre.h"

#include "common/etat_commun.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/garde_clic.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>

namespace {

// A pattern picks the files shown; any other text in the name box names a file to open.
bool est_motif(const QString& texte)
{
    return texte.trimmed().isEmpty() || texte.contains(QLatin1Char('*')) || texte.contains(QLatin1Char('?'));
}

QString developper_maison(QString texte)
{
    if (texte == QLatin1String("~") || texte.startsWith(QLatin1String("~/")))
        texte = QDir::homePath() + texte.mid(1);
    return texte;
}

// Each level of the folder list is set in by this many spaces.
constexpr int retrait_niveau = 2;
// The path box's row, above the design's controls.
constexpr double haut_chemin = 420;

// Typing a name jumps to the entry that begins with it, the indentation of folders aside.
class ListeSaut : public QListWidget {
public:
    using QListWidget::QListWidget;

    void keyboardSearch(const QString& texte) override
    {
        if (texte.isEmpty())
            return;
        if (!chrono.isValid() || chrono.elapsed() > QApplication::keyboardInputInterval())
            cherche.clear();
        chrono.start();
        cherche += texte;
        // The same letter again walks through the entries that begin with it.
        const bool repetee = cherche.count(cherche.front()) == cherche.size();
        const int depart = std::max(0, currentRow());
        int trouve = chercher(cherche, cherche.size() == 1 ? depart + 1 : depart);
        if (trouve < 0 && repetee)
            trouve = chercher(cherche.left(1), depart + 1);
        if (trouve >= 0)
            setCurrentRow(trouve);
    }

private:
    int chercher(const QString& debut, int depart) const
    {
        for (int k = 0; k < count(); ++k) {
            const int i = (depart + k) % count();
            if (item(i)->text().trimmed().startsWith(debut, Qt::CaseInsensitive))
                return i;
        }
        return -1;
    }

public:
    // The line the keys land on when the list gets them. A line is current only while the list
    // has the keys: a screen reader takes the current line for focused, and would hear two
    // controls focused at once.
    void garder_courant(QListWidgetItem* item)
    {
        if (hasFocus()) {
            setCurrentItem(item);
            return;
        }
        garde = indexFromItem(item);
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        if (item)
            item->setSelected(true);
    }

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        if (garde.isValid() && !currentIndex().isValid())
            selectionModel()->setCurrentIndex(garde, QItemSelectionModel::NoUpdate);
        QListWidget::focusInEvent(e);
    }
    void focusOutEvent(QFocusEvent* e) override
    {
        QListWidget::focusOutEvent(e);
        // Another window over this one (a message): the keys come back here.
        if (e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason)
            return;
        garde = currentIndex();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }

private:
    QString cherche;
    QElapsedTimer chrono;
    QPersistentModelIndex garde;
};

QString texte_lecteur(const parcours::Lecteur& l, const EtatCommun& etat)
{
    if (l.maison)
        return etat.texte_caption(650);
    // A label that merely repeats the mount folder's name says nothing more.
    if (l.nom.isEmpty() || QFileInfo(l.racine).fileName() == l.nom)
        return l.racine;
    return l.racine + QStringLiteral(" [") + l.nom + QLatin1Char(']');
}

} // namespace

ouvre::ouvre(EtatCommun& e, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , etat(e)
{
    setModal(true);
    const bool ouverture = etat.fichier_import == QLatin1String("1");
    setWindowTitle(etat.texte_caption(ouverture ? 338 : 746));
    setFixedSize(echelle::taille(4290, 3765 + haut_chemin));
    setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));

    // Any folder, typed or pasted; Enter goes there.
    saisie_chemin = new QLineEdit(this);
    saisie_chemin->setGeometry(echelle::rect(120, 120, 4050, 315));
    saisie_chemin->setPlaceholderText(etat.texte_caption(657));
    saisie_chemin->setToolTip(etat.texte_caption(657));
    const auto place
        = [](double x, double y, double l, double h) { return echelle::rect(x, y + haut_chemin, l, h); };

    saisie_filtre = new QLineEdit(this);
    saisie_filtre->setGeometry(place(120, 120, 1935, 315));

    liste_fichiers = new ListeSaut(this);
    liste_fichiers->setGeometry(place(120, 495, 1935, 2175));
    liste_fichiers->setSelectionMode(QAbstractItemView::SingleSelection);

    Etiq_chemin = new QLabel(this);
    Etiq_chemin->setGeometry(place(2175, 120, 1995, 315));
    Etiq_chemin->setTextFormat(Qt::PlainText);
    Etiq_chemin->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    liste_repertoires = new ListeSaut(this);
    liste_repertoires->setGeometry(place(2175, 495, 1995, 1755));
    liste_repertoires->setSelectionMode(QAbstractItemView::SingleSelection);

    liste_lecteurs = new QComboBox(this);
    liste_lecteurs->setGeometry(place(2175, 2340, 1995, 330));

    Coche_convertir = new QCheckBox(etat.texte_caption(339), this);
    Coche_convertir->setGeometry(place(120, 2790, 4050, 300));
    colorer(Coche_convertir, echelle::couleur(12));
    // The teacher's last choice in this mode stays while the program runs.
    Coche_convertir->setChecked((ouverture ? etat.convertir_ouvrir : etat.convertir_importer).value_or(!ouverture));

    Btn_Ok = new QPushButton(etat.texte_caption(10), this);
    Btn_Ok->setGeometry(place(1830, 3210, 1110, 405));
    Btn_Ok->setDefault(true);
    btn_abandonner = new QPushButton(etat.texte_caption(11), this);
    btn_abandonner->setGeometry(place(3060, 3210, 1110, 405));

    setTabOrder(liste_repertoires, liste_lecteurs);
    setTabOrder(liste_lecteurs, saisie_filtre);
    setTabOrder(saisie_filtre, liste_fichiers);
    setTabOrder(liste_fichiers, Coche_convertir);
    setTabOrder(Coche_convertir, Btn_Ok);
    setTabOrder(Btn_Ok, btn_abandonner);
    setTabOrder(btn_abandonner, saisie_chemin);
    nommer_controles();

    lecteurs = parcours::lecteurs(QDir::homePath());
    for (const parcours::Lecteur& l : lecteurs)
        liste_lecteurs->addItem(texte_lecteur(l, etat));

    // Import shows every file the editor reads, in any capitals.
    saisie_filtre->setText(etat.texte_caption(ouverture ? 808 : 916));
    motif = saisie_filtre->text();
    // The keys start in the name box, its pattern selected: a name typed replaces it.
    saisie_filtre->setFocus();
    saisie_filtre->selectAll();
    const QString depart = parcours::dossier_depart(
        ouverture, etat.chemin_exercices(), etat.texte_caption(807), QDir::homePath(), QDir::currentPath());
    // A starting folder that can be written to but not listed gives way like a missing one.
    for (const QString& d : { depart, QDir::currentPath(), QDir::homePath(), QStringLiteral("/") })
        if (changer_dossier(d))
            break;

    connect(saisie_filtre, &QLineEdit::textChanged, this, [this](const QString& texte) {
        if (texte.contains(QLatin1Char('*')) || texte.contains(QLatin1Char('?')))
            motif = texte;
        lister_fichiers();
    });
    // Double-clicks only: a single click merely points, so the second click of a double-click
    // always lands on the entry that the first one chose.
    connect(liste_fichiers, &QListWidget::itemDoubleClicked, this, &ouvre::accepter);
    connect(liste_repertoires, &QListWidget::itemDoubleClicked, this, &ouvre::ouvrir_repertoire);
    connect(liste_lecteurs, &QComboBox::activated, this, &ouvre::choisir_lecteur);
    connect(Btn_Ok, &QPushButton::clicked, this, &ouvre::accepter);
    connect(btn_abandonner, &QPushButton::clicked, this, &ouvre::reject);

    liste_repertoires->installEventFilter(this);
    saisie_chemin->installEventFilter(this);
    for (QWidget* w :
        { static_cast<QWidget*>(Btn_Ok), static_cast<QWidget*>(btn_abandonner), liste_fichiers->viewport() })
        w->installEventFilter(this);

    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

bool ouvre::changer_dossier(const QString& dossier)
{
    const QString d = parcours::normaliser(dossier);
    if (!parcours::lisible(d))
        return false;
    dossier_montre = d;
    lister_repertoires();
    lister_fichiers();
    montrer_chemin();
    saisie_chemin->setText(QDir::toNativeSeparators(dossier_montre));
    liste_lecteurs->setCurrentIndex(parcours::lecteur_de(lecteurs, d));
    return true;
}

void ouvre::lister_repertoires()
{
    liste_repertoires->clear();
    const QStringList chaine = parcours::chaine(dossier_montre);
    QListWidgetItem* actuel = nullptr;
    for (int niveau = 0; niveau < chaine.size(); ++niveau) {
        const QString& chemin = chaine[niveau];
        const QString nom = niveau == 0 ? chemin : QFileInfo(chemin).fileName();
        auto* item = new QListWidgetItem(
            QString(niveau * retrait_niveau, QLatin1Char(' ')) + nom, liste_repertoires);
        item->setData(Qt::UserRole, chemin);
        // The indentation is drawn, not read.
        item->setData(Qt::AccessibleTextRole, nom);
        actuel = item;
    }
    const QString retrait(int(chaine.size()) * retrait_niveau, QLatin1Char(' '));
    for (const QString& nom : parcours::sous_dossiers(dossier_montre)) {
        auto* item = new QListWidgetItem(retrait + nom, liste_repertoires);
        item->setData(Qt::UserRole, QDir(dossier_montre).filePath(nom));
        item->setData(Qt::AccessibleTextRole, nom);
    }
    // The folder shown stays marked when the highlight moves to another one.
    QFont gras = liste_repertoires->font();
    gras.setBold(true);
    actuel->setFont(gras);
    static_cast<ListeSaut*>(liste_repertoires)->garder_courant(actuel);
    liste_repertoires->scrollToItem(actuel, QAbstractItemView::PositionAtTop);
}

void ouvre::lister_fichiers()
{
    liste_fichiers->clear();
    liste_fichiers->addItems(parcours::fichiers_filtres(dossier_montre, saisie_filtre->text()));
}

void ouvre::montrer_chemin()
{
    // A deep folder keeps its end in sight: that is where the teacher is.
    const QString chemin = QDir::toNativeSeparators(dossier_montre);
    Etiq_chemin->setText(Etiq_chemin->fontMetrics().elidedText(chemin, Qt::ElideLeft, Etiq_chemin->width()));
}

void ouvre::ouvrir_repertoire(const QListWidgetItem* item)
{
    if (!item)
        return;
    if (!changer_dossier(item->data(Qt::UserRole).toString()))
        QApplication::beep();
}

void ouvre::choisir_lecteur(int index)
{
    // A volume that cannot be read (gone, no medium, no rights) is ignored without a word.
    if (index < 0 || index >= lecteurs.size() || !changer_dossier(lecteurs[index].racine))
        liste_lecteurs->setCurrentIndex(parcours::lecteur_de(lecteurs, dossier_montre));
}

bool ouvre::aller_au_chemin()
{
    const QString texte = developper_maison(saisie_chemin->text().trimmed());
    if (texte.isEmpty())
        return false;
    // A name alone is looked for in the folder shown.
    const QString chemin = QDir(dossier_montre).absoluteFilePath(QDir::fromNativeSeparators(texte));
    const QFileInfo info(chemin);
    if (info.isFile() && changer_dossier(info.absolutePath())) {
        // A file the filter hides is shown with the others of its kind.
        if (liste_fichiers->findItems(info.fileName(), Qt::MatchExactly).isEmpty())
            saisie_filtre->setText(
                info.suffix().isEmpty() ? QStringLiteral("*") : QStringLiteral("*.") + info.suffix());
        const QList<QListWidgetItem*> items = liste_fichiers->findItems(info.fileName(), Qt::MatchExactly);
        if (!items.isEmpty()) {
            liste_fichiers->setCurrentItem(items.first());
            liste_fichiers->setFocus();
        }
        return true;
    }
    if (info.isDir() && changer_dossier(chemin)) {
        liste_repertoires->setFocus();
        return true;
    }
    // A name with an extension was meant as a file.
    const int caption = info.suffix().isEmpty() ? 656 : 917;
    boite_message(this, etat.texte_caption(caption) + etat.fin_ligne + texte, etat.texte_caption(338),
        Icone::Exclamation, Boutons::Ok);
    saisie_chemin->setFocus();
    saisie_chemin->selectAll();
    return false;
}

void ouvre::nommer_controles()
{
    const auto c = [this](int n) { return etat.texte_caption(n); };
    clavier::nommer(saisie_chemin, c(740), c(657));
    clavier::nommer(saisie_filtre, c(741), c(742));
    clavier::nommer(liste_fichiers, c(743));
    clavier::nommer(liste_repertoires, c(744));
    // Else the box would be named by the place it shows.
    clavier::nommer_liste(liste_lecteurs, c(745));
}

void ouvre::choisir(const QString& chemin)
{
    // The mode the dialog was opened in is still in fichier_import until it is answered.
    const bool ouverture = etat.fichier_import == QLatin1String("1");
    (ouverture ? etat.convertir_ouvrir : etat.convertir_importer) = Coche_convertir->isChecked();
    etat.fichier_import
        = (Coche_convertir->isChecked() ? QStringLiteral("1") : QStringLiteral("0")) + QDir::cleanPath(chemin);
    QDialog::accept();
}

bool ouvre::ouvrir_nom(const QString& nom)
{
    const QString texte = developper_maison(nom);
    const QFileInfo info(QDir(dossier_montre).absoluteFilePath(QDir::fromNativeSeparators(texte)));
    if (info.isFile() && info.isReadable()) {
        choisir(info.absoluteFilePath());
        return true;
    }
    // A folder is gone to, and the files shown are those of the last pattern again.
    if (info.isDir() && changer_dossier(info.absoluteFilePath())) {
        saisie_filtre->setText(motif);
        saisie_filtre->selectAll();
        return true;
    }
    boite_message(this, etat.texte_caption(917) + etat.fin_ligne + texte, windowTitle(), Icone::Exclamation,
        Boutons::Ok);
    saisie_filtre->setFocus();
    saisie_filtre->selectAll();
    return false;
}

void ouvre::accepter()
{
    // Enter on the file the keys are on opens it, chosen or not.
    if (liste_fichiers->hasFocus() && liste_fichiers->currentItem()) {
        choisir(QDir(dossier_montre).filePath(liste_fichiers->currentItem()->text()));
        return;
    }
    QList<QListWidgetItem*> choisis = liste_fichiers->selectedItems();
    // A path typed in the path box and not yet gone to: OK goes there first.
    const QString tape = saisie_chemin->text().trimmed();
    if (!tape.isEmpty() && tape != QDir::toNativeSeparators(dossier_montre)) {
        if (!aller_au_chemin())
            return;
        choisis = liste_fichiers->selectedItems();
        // A folder typed is now shown: the teacher picks in it.
        if (choisis.isEmpty())
            return;
    }
    // A name or a full path typed in the name box.
    const QString nom = saisie_filtre->text().trimmed();
    if (!est_motif(nom)) {
        ouvrir_nom(nom);
        return;
    }
    if (choisis.isEmpty()) {
        QApplication::beep();
        return;
    }
    choisir(QDir(dossier_montre).filePath(choisis.first()->text()));
}

void ouvre::reject()
{
    etat.fichier_import.clear();
    QDialog::reject();
}

void ouvre::done(int resultat)
{
    // The dialog closing under a click: what is left of that click belongs to it, not to the
    // window beneath.
    if (horloge_clic.isValid()
        && horloge_clic.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval())
        proteger_apres_fermeture();
    horloge_clic.invalidate();
    QDialog::done(resultat);
}

bool ouvre::eventFilter(QObject* objet, QEvent* evenement)
{
    switch (evenement->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        horloge_clic.start();
        break;
    case QEvent::KeyPress:
        if (objet == saisie_chemin) {
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            // Enter goes to the folder typed, never to OK.
            if (touche == Qt::Key_Return || touche == Qt::Key_Enter) {
                aller_au_chemin();
                return true;
            }
        }
        if (objet == liste_repertoires) {
            // Enter on another folder than the one shown opens it; otherwise it is OK.
            const int touche = static_cast<QKeyEvent*>(evenement)->key();
            const QListWidgetItem* item = liste_repertoires->currentItem();
            if ((touche == Qt::Key_Return || touche == Qt::Key_Enter) && item
                && item->data(Qt::UserRole).toString() != dossier_montre) {
                ouvrir_repertoire(item);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objet, evenement);
}
