// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 ZUMI contributors
#include "apercu_classe.h"

#include "common/c_fic.h"
#include "common/documents.h"
#include "common/etat_commun.h"
#include "common/guide.h"
#include "courbe_progres.h"
#include "groups/groupe.h"
#include "platform/clavier.h"
#include "platform/controles.h"
#include "platform/echelle.h"
#include "platform/elision.h"
#include "platform/fichiers.h"
#include "platform/messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

const QColor bleu_fonce = echelle::couleur(1);

// The three steps of the scale, told apart by colour-blind eyes too (a dark blue, a light blue
// and an orange of distinct lightness) and by a sign in the cell.
struct Teinte {
    QColor fond, texte;
    QString signe;
};
Teinte teinte(Niveau n)
{
    switch (n) {
    case Niveau::Parfait:
        return { QColor(0, 90, 160), Qt::white, QString(QChar(0x2605)) }; // star
    case Niveau::Complet:
        return { QColor(120, 190, 235), Qt::black, QString(QChar(0x2713)) }; // tick
    case Niveau::Incomplet:
        break;
    }
    return { QColor(240, 160, 40), Qt::black, QString(QChar(0x25CB)) }; // empty circle
}

// A tip shows its text as it is, whatever it holds.
QString bulle(const QString& texte)
{
    return Qt::convertFromPlainText(texte, Qt::WhiteSpaceNormal);
}

QList<int> suite(qsizetype n)
{
    QList<int> l(n);
    for (int i = 0; i < n; ++i)
        l[i] = i;
    return l;
}

} // namespace

apercu_classe::apercu_classe(EtatCommun& e, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , etat(e)
{
    setWindowTitle(etat.texte_caption(662));
    colorer(this, Qt::black, echelle::couleur_bgr(0xC0C0C0));
    construire();
    aide_f1(etat, this, guide::page_vue_classe);
    if (const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(ecran->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    charger();
    const auto c = [this](int n) { return etat.texte_caption(n); };
    clavier::nommer(tableau, c(662), c(677) + QLatin1Char(' ') + c(709));
    clavier::nommer(btn_exporter, c(668), c(669));
    clavier::nommer(btn_quitter, c(678));
    clavier::nommer(courbe, c(674));
    decrire_courbe(QString());
    clavier::ordre_tab({ tableau, btn_exporter, btn_quitter });
    clavier::lettres_acces({ btn_exporter });
    tableau->setFocus();
}

void apercu_classe::construire()
{
    const QFont police = echelle::police(QStringLiteral("Arial"), 9);
    setFont(police);
    auto* colonne = new QVBoxLayout(this);
    const int marge = echelle::px(150);
    colonne->setContentsMargins(marge, marge, marge, marge);
    colonne->setSpacing(echelle::px(90));

    auto* haut = new QHBoxLayout;
    // The class name is shown as the teacher typed it, never read as markup; a long one is cut
    // and whole in the tip, so the window stays within the screen.
    Etiqu_titre = new EtiquetteElidee(this);
    Etiqu_titre->setFont(echelle::police(QStringLiteral("Arial"), 16, true));
    colorer(Etiqu_titre, Qt::black);
    haut->addWidget(Etiqu_titre, 1);
    btn_quitter = new EtiquetteBouton(this);
    btn_quitter->setText(QStringLiteral("x"));
    btn_quitter->setFont(echelle::police(QStringLiteral("Arial"), 12));
    btn_quitter->setAlignment(Qt::AlignCenter);
    btn_quitter->setFrameShape(QFrame::Box);
    btn_quitter->setFixedSize(echelle::taille(435, 315));
    colorer(btn_quitter, bleu_fonce);
    connect(btn_quitter, &EtiquetteBouton::clique, this, &QDialog::reject);
    haut->addWidget(btn_quitter, 0, Qt::AlignTop);
    colonne->addLayout(haut);

    // The teacher may give the table more room than the chart, or less.
    partage = new QSplitter(Qt::Vertical, this);
    partage->setChildrenCollapsible(false);
    tableau = new QTableWidget(partage);
    // A little smaller than the rest: a whole class has to fit.
    tableau->setFont(echelle::police(QStringLiteral("Arial"), 8));
    tableau->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableau->setSelectionMode(QAbstractItemView::SingleSelection);
    tableau->setSelectionBehavior(QAbstractItemView::SelectItems);
    tableau->setWordWrap(false);
    tableau->setMouseTracking(true);
    // The arrows walk the cells; Tab goes on to the buttons.
    tableau->setTabKeyNavigation(false);
    {
        // The chosen cell in grey, a colour the scale does not use.
        QPalette p = tableau->palette();
        p.setColor(QPalette::Highlight, QColor(60, 60, 60));
        p.setColor(QPalette::HighlightedText, Qt::white);
        tableau->setPalette(p);
    }
    QHeaderView* entete = tableau->horizontalHeader();
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    entete->setSectionsClickable(true);
    entete->setSortIndicatorShown(true);
    entete->setSortIndicator(-1, Qt::AscendingOrder);
    entete->setMouseTracking(true);
    // A heading sorts the rows; it must not select the column and lose the chosen pupil.
    disconnect(entete, SIGNAL(sectionPressed(int)), tableau, SLOT(selectColumn(int)));
    disconnect(entete, SIGNAL(sectionEntered(int)), tableau, SLOT(_q_selectColumn(int)));
    connect(entete, &QHeaderView::sectionClicked, this, &apercu_classe::trier_lignes);
    tableau->verticalHeader()->setMouseTracking(true);
    tableau->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(tableau->verticalHeader(), &QHeaderView::sectionClicked, this, &apercu_classe::trier_colonnes);
    connect(tableau, &QTableWidget::currentCellChanged, this, &apercu_classe::montrer_progres);

    auto* dessous = new QWidget(partage);
    auto* pile = new QVBoxLayout(dessous);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(echelle::px(90));
    auto* legende = new QHBoxLayout;
    legende->setSpacing(echelle::px(60));
    const Niveau niveaux[3] = { Niveau::Parfait, Niveau::Complet, Niveau::Incomplet };
    for (int i = 0; i < 3; ++i) {
        const Teinte t = teinte(niveaux[i]);
        auto* pastille = new QLabel(t.signe, this);
        pastille->setAlignment(Qt::AlignCenter);
        pastille->setFixedSize(echelle::taille(540, 270));
        pastille->setFrameShape(QFrame::Box);
        colorer(pastille, t.texte, t.fond);
        legende->addWidget(pastille);
        Etiqu_legende[i] = new QLabel(etat.texte_caption(664 + i), this);
        Etiqu_legende[i]->setTextFormat(Qt::PlainText);
        legende->addWidget(Etiqu_legende[i]);
        legende->addSpacing(echelle::px(180));
    }
    legende->addStretch(1);
    pile->addLayout(legende);

    courbe = new courbe_progres(dessous);
    courbe->definir_textes(etat.texte_caption(674), etat.texte_caption(675), etat.texte_caption(676));
    pile->addWidget(courbe, 1);
    partage->setStretchFactor(0, 2);
    partage->setStretchFactor(1, 1);
    connect(partage, &QSplitter::splitterMoved, this, [this]() { partage_choisi = true; });
    colonne->addWidget(partage, 1);

    auto* bas = new QHBoxLayout;
    btn_exporter = new EtiquetteBouton(this);
    btn_exporter->setText(etat.texte_caption(668));
    btn_exporter->setFont(echelle::police(QStringLiteral("MS Sans Serif"), 8.25));
    btn_exporter->setAlignment(Qt::AlignCenter);
    btn_exporter->setFrameShape(QFrame::Box);
    btn_exporter->setMargin(echelle::px(45));
    colorer(btn_exporter, bleu_fonce);
    connect(btn_exporter, &EtiquetteBouton::clique, this, &apercu_classe::exporter);
    bas->addWidget(btn_exporter);
    auto* textes = new QVBoxLayout;
    Etiqu_conseil = new QLabel(this);
    Etiqu_conseil->setTextFormat(Qt::PlainText);
    Etiqu_conseil->setWordWrap(true);
    Etiqu_conseil->setAlignment(Qt::AlignCenter);
    colorer(Etiqu_conseil, echelle::couleur(4));
    textes->addWidget(Etiqu_conseil);
    Etiqu_note = new QLabel(this);
    Etiqu_note->setTextFormat(Qt::PlainText);
    Etiqu_note->setAlignment(Qt::AlignCenter);
    colorer(Etiqu_note, Qt::black);
    textes->addWidget(Etiqu_note);
    bas->addLayout(textes, 1);
    colonne->addLayout(bas);

    conseil = new LigneConseil(Etiqu_conseil);
    conseil->attacher_fond(this);
    conseil->attacher(btn_exporter, [this]() { return etat.texte_caption(669); });
    conseil->attacher(btn_quitter, [this]() { return etat.texte_caption(678); });
    const auto aide_tableau = [this]() { return etat.texte_caption(677); };
    conseil->attacher(tableau->viewport(), aide_tableau);
    conseil->attacher(tableau->horizontalHeader(), aide_tableau);
    conseil->attacher(tableau->verticalHeader(), aide_tableau);
    conseil->attacher(courbe, [this]() { return etat.texte_caption(676); });
}

void apercu_classe::charger()
{
    QStringList noms;
    // The group's own file: its number is the one in its name.
    const QString chemin_groupe
        = fichiers::chercher(etat.chemin_groupes, nom_fichier_groupe(etat.num_classe));
    if (const std::optional<Eleves> eleves = lire_eleves(chemin_groupe))
        for (const Eleve& e : *eleves)
            noms << e.nom;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        classe = lire_synthese(
            etat.chemin_bilan, etat.texte_caption(802), etat.num_classe, noms, etat.texte_caption(851));
        QApplication::restoreOverrideCursor();
    }
    Etiqu_titre->definir_texte(etat.texte_caption(662) + QStringLiteral(" : ") + etat.nom_classe);
    Etiqu_note->setText(classe.lignes_ecartees > 0
            ? etat.texte_caption(667) + QLatin1Char(' ') + QString::number(classe.lignes_ecartees)
            : QString());
    Etiqu_note->setVisible(classe.lignes_ecartees > 0);
    courbe->definir_textes(etat.texte_caption(674), etat.texte_caption(675),
        etat.texte_caption(classe.eleves.isEmpty() ? 679 : 676));
    historique_de = -1;
    historique.clear();
    ordre_lignes = suite(classe.eleves.size());
    ordre_colonnes = suite(classe.titres.size());
    tri_lignes = tri_colonnes = -2;
    lignes_inverses = colonnes_inverses = false;
    tableau->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    remplir();
}

void apercu_classe::remplir(int eleve_choisi, int titre_choisi)
{
    const QSignalBlocker bloqueur(tableau);
    tableau->clear();
    tableau->setRowCount(int(ordre_lignes.size()));
    tableau->setColumnCount(int(ordre_colonnes.size()) + 1);

    auto* entete_nom = new QTableWidgetItem(etat.texte_caption(851));
    tableau->setHorizontalHeaderItem(0, entete_nom);
    for (int c = 0; c < ordre_colonnes.size(); ++c) {
        const QString& titre = classe.titres[ordre_colonnes[c]];
        auto* item = new QTableWidgetItem(titre);
        item->setToolTip(bulle(titre));
        tableau->setHorizontalHeaderItem(c + 1, item);
    }

    int ligne_choisie = -1, colonne_choisie = 0;
    for (int l = 0; l < ordre_lignes.size(); ++l) {
        const EleveSynthese& eleve = classe.eleves[ordre_lignes[l]];
        if (ordre_lignes[l] == eleve_choisi)
            ligne_choisie = l;
        tableau->setVerticalHeaderItem(l, new QTableWidgetItem(deux_chiffres(eleve.index + 1)));
        tableau->setItem(l, 0, new QTableWidgetItem(eleve.nom));
        for (int c = 0; c < ordre_colonnes.size(); ++c) {
            if (ordre_colonnes[c] == titre_choisi)
                colonne_choisie = c + 1;
            const Dernier* d = dernier(eleve, classe.titres[ordre_colonnes[c]]);
            auto* item = new QTableWidgetItem;
            // A cell is read with its pupil and its exercise: the keys may have come from afar.
            const QString lieu = eleve.nom + QStringLiteral(", ") + classe.titres[ordre_colonnes[c]] + QStringLiteral(" : ");
            if (d) {
                const ChampsResultat& r = d->resultat;
                const Teinte t = teinte(niveau(r));
                item->setText(QString::number(r.trouvees) + QLatin1Char('/') + QString::number(r.total)
                    + QLatin1Char(' ') + t.signe);
                item->setBackground(t.fond);
                item->setForeground(t.texte);
                // Read aloud with the words of the legend rather than its sign.
                const int legende = niveau(r) == Niveau::Parfait ? 0 : niveau(r) == Niveau::Complet ? 1 : 2;
                item->setData(Qt::AccessibleTextRole,
                    lieu + QString::number(r.trouvees) + QLatin1Char('/') + QString::number(r.total)
                        + QStringLiteral(", ") + etat.texte_caption(664 + legende));
                const QString fin = QStringLiteral("\n");
                item->setToolTip(bulle(etat.texte_caption(850) + QStringLiteral(" : ")
                    + r.date.toString(QStringLiteral("dd/MM/yyyy")) + fin + etat.texte_caption(856)
                    + QStringLiteral(" : ") + QString::number(r.erreurs) + fin + etat.texte_caption(673)
                    + QStringLiteral(" : ") + QString::number(d->essais) + fin + etat.texte_caption(855)
                    + QStringLiteral(" : ") + QString::number(r.aides) + fin + etat.texte_caption(857)
                    + QStringLiteral(" : ") + QString::number(r.secondes) + QStringLiteral(" s")));
            }
            else
                item->setData(Qt::AccessibleTextRole, lieu + etat.texte_caption(680));
            item->setTextAlignment(Qt::AlignCenter);
            tableau->setItem(l, c + 1, item);
        }
    }

    const QFontMetrics mesure(tableau->font());
    tableau->resizeColumnToContents(0);
    // About eleven characters a line, and room for the sort arrow; a longer word of a title
    // widens its column, so no heading loses letters at its edges.
    const QFontMetrics mesure_entete(tableau->horizontalHeader()->font());
    const int largeur_colonne = 11 * mesure.averageCharWidth() + mesure.height();
    for (int c = 1; c < tableau->columnCount(); ++c) {
        int mot_long = 0;
        for (const QString& mot : classe.titres[ordre_colonnes[c - 1]].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            mot_long = std::max(mot_long, mesure_entete.horizontalAdvance(mot));
        tableau->setColumnWidth(c, std::max(largeur_colonne, mot_long + 2 * mesure.height()));
    }
    tableau->horizontalHeader()->setFixedHeight(4 * mesure.height() + mesure.height() / 2);
    // Rows as low as the text allows: a whole class should fit.
    tableau->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tableau->verticalHeader()->setDefaultSectionSize(mesure.height() + mesure.height() / 3);
    if (ligne_choisie >= 0)
        tableau->setCurrentCell(ligne_choisie, colonne_choisie);
    else
        tableau->setCurrentCell(-1, -1);
    montrer_progres();
}

std::pair<int, int> apercu_classe::choix_courant() const
{
    return { eleve_de_ligne(tableau->currentRow()),
        tableau->currentColumn() > 0 ? titre_de_colonne(tableau->currentColumn()) : -1 };
}

void apercu_classe::trier_lignes(int colonne)
{
    // The chosen pupil and exercise stay chosen through a sort: taken before the order changes.
    const auto [eleve, titre] = choix_courant();
    const int cle = colonne <= 0 ? -1 : titre_de_colonne(colonne);
    lignes_inverses = cle == tri_lignes ? !lignes_inverses : false;
    tri_lignes = cle;
    ordre_lignes = ordre_eleves(classe, cle, lignes_inverses);
    // The arrow points up on the first click of a heading: the best first, or A to Z.
    tableau->horizontalHeader()->setSortIndicator(
        colonne, lignes_inverses ? Qt::DescendingOrder : Qt::AscendingOrder);
    remplir(eleve, titre);
}

void apercu_classe::trier_colonnes(int ligne)
{
    const int cle = eleve_de_ligne(ligne);
    if (cle < 0)
        return;
    const auto [eleve, titre] = choix_courant();
    colonnes_inverses = cle == tri_colonnes ? !colonnes_inverses : false;
    tri_colonnes = cle;
    const int titre_tri = tri_lignes;
    ordre_colonnes = ordre_titres(classe, cle, colonnes_inverses);
    // The sort arrow follows its column to its new place.
    if (titre_tri >= 0)
        tableau->horizontalHeader()->setSortIndicator(
            int(ordre_colonnes.indexOf(titre_tri)) + 1, tableau->horizontalHeader()->sortIndicatorOrder());
    const bool ailleurs = tableau->currentRow() != ligne;
    remplir(eleve, titre);
    // A click on another pupil's number chooses him; otherwise the keys stay on their cell.
    if (ailleurs)
        tableau->setCurrentCell(ligne, 0);
}

void apercu_classe::montrer_progres()
{
    const int eleve = eleve_de_ligne(tableau->currentRow());
    if (eleve < 0) {
        courbe->vider();
        decrire_courbe(QString());
        return;
    }
    const EleveSynthese& e = classe.eleves[eleve];
    const int titre = tableau->currentColumn() > 0 ? titre_de_colonne(tableau->currentColumn()) : -1;
    // Only the chosen pupil's history is held, read from his file when he is chosen.
    if (historique_de != eleve) {
        historique = historique_eleve(e);
        historique_de = eleve;
    }
    if (titre < 0) {
        courbe->definir(e.nom, historique);
        decrire_courbe(e.nom);
        return;
    }
    QList<ChampsResultat> choisis;
    for (const ChampsResultat& r : historique)
        if (r.titre == classe.titres[titre])
            choisis << r;
    courbe->definir(e.nom + QStringLiteral(" - ") + classe.titres[titre], choisis);
    decrire_courbe(e.nom + QStringLiteral(" - ") + classe.titres[titre]);
}

void apercu_classe::decrire_courbe(const QString& montre)
{
    // What the chart shows, then the class as a whole: its mean share of pairs found, and the
    // exercises it did best and worst (by the same mean).
    QStringList phrases;
    if (!montre.isEmpty())
        phrases << etat.texte_caption(759).arg(montre);
    QHash<QString, std::pair<double, int>> par_titre;
    double somme = 0;
    int nombre = 0;
    for (const EleveSynthese& e : classe.eleves)
        for (auto i = e.par_titre.cbegin(); i != e.par_titre.cend(); ++i) {
            const ChampsResultat& r = i.value().resultat;
            if (r.total <= 0)
                continue;
            const double part = 100.0 * r.trouvees / r.total;
            somme += part;
            ++nombre;
            auto& t = par_titre[i.key()];
            t.first += part;
            ++t.second;
        }
    if (nombre > 0) {
        phrases << etat.texte_caption(727).arg(qRound(somme / nombre));
        QString meilleur, moindre;
        double haut = -1, bas = 101;
        for (const QString& titre : classe.titres) {
            if (!par_titre.contains(titre))
                continue;
            const double m = par_titre[titre].first / par_titre[titre].second;
            if (m > haut) {
                haut = m;
                meilleur = titre;
            }
            if (m < bas) {
                bas = m;
                moindre = titre;
            }
        }
        if (par_titre.size() > 1) {
            phrases << etat.texte_caption(728).arg(meilleur).arg(qRound(haut));
            phrases << etat.texte_caption(729).arg(moindre).arg(qRound(bas));
        }
    }
    phrases << etat.texte_caption(classe.eleves.isEmpty() ? 679 : 676);
    courbe->setAccessibleDescription(phrases.join(QLatin1Char(' ')));
}

void apercu_classe::exporter()
{
    RetourBouton retour(btn_exporter);
    QFileDialog choix(this, etat.texte_caption(670), QDir::homePath());
    choix.setFileMode(QFileDialog::Directory);
    choix.setOption(QFileDialog::ShowDirsOnly);
    // The desktop's own chooser is another program's window, which a Wayland desktop may put
    // behind this one: the toolkit's own stays above the overview it blocks.
    choix.setOption(QFileDialog::DontUseNativeDialog);
    if (choix.exec() == QDialog::Accepted && !choix.selectedFiles().isEmpty())
        exporter_vers(choix.selectedFiles().constFirst());
    // Back to the button, after the folder chooser and its message, a window manager or not.
    activateWindow();
    btn_exporter->setFocus(Qt::OtherFocusReason);
}

QString apercu_classe::exporter_vers(const QString& dossier)
{
    const QString chemin
        = chemin_export_libre(dossier, nom_fichier_export(etat.nom_classe, QDate::currentDate()));
    QStringList entetes;
    for (int n : { 851, 852, 850, 854, 853, 855, 856, 857, 673 })
        entetes << etat.texte_caption(n);
    QString erreur;
    if (!ecrire_octets(chemin, csv_synthese(classe, entetes, ordre_lignes, ordre_colonnes), &erreur)) {
        boite_message(this, etat.texte_caption(672) + etat.fin_ligne + erreur, etat.texte_caption(662),
            Icone::Exclamation, Boutons::Ok);
        return QString();
    }
    boite_message(this, etat.texte_caption(671) + etat.fin_ligne + QDir::toNativeSeparators(chemin),
        etat.texte_caption(662), Icone::Information, Boutons::Ok);
    return chemin;
}

void apercu_classe::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Two thirds for the table until the teacher moves the divide himself.
    if (!partage_choisi) {
        const int total = partage->height() - partage->handleWidth();
        partage->setSizes({ total - total / 3, total / 3 });
    }
}

void apercu_classe::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The headings' clicks from the keyboard: the current cell's column sorts the pupils,
        // with Shift its row sorts the exercises.
        if (tableau->hasFocus() && tableau->currentRow() >= 0) {
            if (e->modifiers() & Qt::ShiftModifier)
                trier_colonnes(tableau->currentRow());
            else
                trier_lignes(std::max(0, tableau->currentColumn()));
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}
