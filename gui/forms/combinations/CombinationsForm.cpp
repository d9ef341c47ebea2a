#include "forms/combinations/CombinationsForm.h"

#include "widgets/PushButton.h"
#include "window/Accessible.h"
#include "window/Controls.h"
#include "window/ErrorDisplay.h"
#include "window/Fonts.h"
#include "output/TableMenu.h"

#include <QAbstractItemView>
#include <QScrollBar>

#include <algorithm>

using veltora::GridView;
using veltora::TextGrid;
using veltora::ui::connectGuarded;
namespace comb = veltora::combinations;

namespace {

// The rows of actions: name, value, then the favourable box or the kind, and
// the remove button, 25 pixels a row.
constexpr int kRowHeight = 25;
constexpr int kNameWidth = 230, kValueLeft = 234, kValueWidth = 64, kThirdLeft = 302;
constexpr int kFavourableWidth = 150, kKindWidth = 178, kRemoveLeft = 484;
constexpr int kRowsWidth = 508;

// A factor that differs from its recommended value.
const QString kTypedSheet = QStringLiteral("QLineEdit { background: #fff2a8; }");

QLineEdit* edit(QWidget* parent, int left, int top, int width, int height = 21) {
    auto* e = new QLineEdit(parent);
    e->setFont(veltora::ui::tahoma(11));
    e->setGeometry(left, top, width, height);
    return e;
}

QComboBox* choice(QWidget* parent, const QStringList& items, int left, int top, int width) {
    auto* c = new QComboBox(parent);
    c->setFont(veltora::ui::tahoma(11));
    c->addItems(items);
    c->setGeometry(left, top, width, 21);
    c->view()->setMinimumWidth(c->view()->sizeHintForColumn(0) + 24);  // the whole item in the list
    return c;
}

QPushButton* smallButton(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* b = new veltora::ui::PushButton(caption, parent);
    b->setFont(veltora::ui::tahoma(11));
    b->setGeometry(left, top, width, 25);
    b->setAutoDefault(false);
    return b;
}

QString psiTable() { return QStringLiteral("БДС EN 1990, табл. A1.1"); }
QString partialTable() { return QStringLiteral("БДС EN 1990, табл. A1.2(B)"); }

}  // namespace

TCombinationsForm::TCombinationsForm(QWidget* parent)
    : veltora::ui::Form(comb::windowTitle(), QSize(940, 658), veltora::ui::Form::TitleBar::MinimiseAndClose, parent) {
    buildLayout();
    recompute();
}

void TCombinationsForm::buildLayout() {
    using veltora::ui::label;
    veltora::ui::fillBackground(this, veltora::colors::Face);

    Label1 = label(this, QStringLiteral("Единица"), 8, 12, 56, 13);
    ComboBox1 = choice(this, comb::unitItems(), 70, 8, 220);
    Label2 = label(this, QStringLiteral("Основна комбинация (ULS)"), 310, 12, 160, 13);
    ComboBox2 = choice(this, comb::methodItems(), 474, 8, 290);

    auto rowsBox = [this](int top) {
        auto* box = new QScrollArea(this);
        box->setGeometry(8, top, kRowsWidth + 20, 106);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setWidget(new QWidget);
        box->widget()->resize(kRowsWidth, 0);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    };
    Label3 = label(this, QStringLiteral("Постоянни въздействия Gk"), 8, 40, 300, 14);
    Label3->setFont(veltora::ui::tahoma(11, true));
    ScrollBox1 = rowsBox(58);
    Button1 = smallButton(this, QStringLiteral("Добави Gk"), 8, 168, 120);
    Label4 = label(this, QStringLiteral("Променливи въздействия Qk"), 8, 202, 300, 14);
    Label4->setFont(veltora::ui::tahoma(11, true));
    ScrollBox2 = rowsBox(220);
    Button2 = smallButton(this, QStringLiteral("Добави Qk"), 8, 330, 120);

    buildFactors();

    Label6 = label(this, QString(), 8, 386, 924, 28);
    Label6->setWordWrap(true);
    Label6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label6->setFont(veltora::ui::tahoma(11));

    Label7 = label(this, comb::resultsTitle(comb::Unit::PerSquareMetre), 8, 418, 500, 14);
    Label7->setFont(veltora::ui::tahoma(11, true));
    auto* grid = new TextGrid(comb::kResultColumns, 1, this);
    grid->setFixed(0, 1);
    StringGrid1 = new GridView(grid, comb::resultsLook(), this);
    StringGrid1->setGeometry(8, 436, 924, 170);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setExplain([this](int col, int row) { return comb::explainResult(result_, col, row); });

    BitBtn1 = veltora::ui::button(this, QStringLiteral("Затвори"), QStringLiteral(":/buttons/close-24.png"),
                                  QSize(24, 24), 781, 614, 151, 38);

    veltora::ui::TableMenu::attach(StringGrid1, QStringLiteral("Комбинации на натоварванията"),
                                   QStringLiteral("veltora kombinatsii"), [this] { return inputs(); });
    veltora::ui::nameControls({{ComboBox1, Label1}, {ComboBox2, Label2}});
    Button1->setAccessibleName(QStringLiteral("Добави постоянно въздействие Gk"));
    Button2->setAccessibleName(QStringLiteral("Добави променливо въздействие Qk"));

    connectGuarded(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connectGuarded(ComboBox2, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connectGuarded(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connectGuarded(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connectGuarded(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connectGuarded(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    updateTabOrder();
}

// The factors: a row of ψ0, ψ1, ψ2 a kind of variable action, then γG,sup,
// γG,inf, γQ and ξ, each field at its recommended value.
void TCombinationsForm::buildFactors() {
    using veltora::ui::label;
    Label5 = label(this, QStringLiteral("Коефициенти (препоръчителни: табл. A1.1 и A1.2(B))"), 544, 40, 388, 14);
    Label5->setFont(veltora::ui::tahoma(11, true));
    const comb::FactorSet recommended = comb::FactorSet::recommended();
    constexpr int kPsiLeft = 808, kPsiStep = 42, kPsiWidth = 38, kFirstTop = 74, kStep = 21;
    for (int p = 0; p < comb::kPsiCount; ++p) {
        QLabel* heading = label(this, QString::fromUtf8(comb::symbolOf(static_cast<comb::Psi>(p))),
                                kPsiLeft + p * kPsiStep, 58, kPsiWidth, 14);
        heading->setAlignment(Qt::AlignHCenter);
    }
    for (const comb::KindData& k : comb::kKinds) {
        const int i = static_cast<int>(k.kind);
        const int top = kFirstTop + i * kStep;
        const QString name = QString::fromUtf8(k.name);
        QLabel* l = label(this, QString(), 544, top + 3, 260, 14);
        l->setFont(veltora::ui::tahoma(11));
        l->setText(l->fontMetrics().elidedText(name, Qt::ElideRight, 260));
        l->setToolTip(name);
        KindLabels[static_cast<std::size_t>(i)] = l;
        for (int p = 0; p < comb::kPsiCount; ++p) {
            QLineEdit* e = edit(this, kPsiLeft + p * kPsiStep, top, kPsiWidth, 20);
            e->setText(recommended.of(k.kind, static_cast<comb::Psi>(p)));
            e->setAccessibleName(QString::fromUtf8(comb::symbolOf(static_cast<comb::Psi>(p))) + QStringLiteral(" — ") +
                                 name);
            PsiEdits[static_cast<std::size_t>(i)][static_cast<std::size_t>(p)] = e;
            connectGuarded(e, &QLineEdit::textChanged, this, [this] { recompute(); });
        }
    }
    const int top = kFirstTop + comb::kKindCount * kStep + 4;
    int left = 544;
    for (const comb::PartialData& p : comb::kPartials) {
        const QString symbol = QString::fromUtf8(p.symbol);
        QLabel* l = label(this, symbol, left, top + 3, symbol.size() > 2 ? 44 : 20, 14);
        left += l->width() + 2;
        QLineEdit* e = edit(this, left, top, 40, 20);
        left += 40 + 12;
        e->setText(recommended.of(p.partial));
        veltora::ui::nameControls({{e, l}});
        PartialEdits[static_cast<std::size_t>(p.partial)] = e;
        connectGuarded(e, &QLineEdit::textChanged, this, [this] { recompute(); });
    }
    Button3 = smallButton(this, QStringLiteral("Препоръчителни стойности"), 544, top + 28, 190);
    Button3->setToolTip(QStringLiteral("Всички коефициенти по препоръчителните стойности на ") + psiTable() +
                        QStringLiteral(" и ") + partialTable());
}

// --- Rows of actions ------------------------------------------------------

TCombinationsForm::ActionRow& TCombinationsForm::addRow(bool permanent, const QString& name, const QString& value,
                                                        bool fromOpener) {
    QWidget* box = (permanent ? ScrollBox1 : ScrollBox2)->widget();
    std::vector<ActionRow>& rows = permanent ? permanentRows : variableRows;
    ActionRow row;
    row.fromOpener = fromOpener;
    row.name = edit(box, 0, 0, kNameWidth);
    row.name->setText(name);
    row.name->setCursorPosition(0);  // a long name shows its beginning
    row.name->setPlaceholderText(QStringLiteral("наименование"));
    row.value = edit(box, kValueLeft, 0, kValueWidth);
    row.value->setText(value);
    row.value->setPlaceholderText(permanent ? QStringLiteral("Gk") : QStringLiteral("Qk"));
    if (permanent) {
        row.favourable = new QCheckBox(QStringLiteral("благоприятно (γG,inf)"), box);
        row.favourable->setFont(veltora::ui::tahoma(11));
        row.favourable->setToolTip(
            QStringLiteral("Благоприятно действащо постоянно въздействие: в основните комбинации се добавя и ред с "
                           "γG,inf за него"));
        connectGuarded(row.favourable, &QCheckBox::toggled, this, [this] { recompute(); });
    } else {
        row.kind = choice(box, comb::kindItems(), kThirdLeft, 0, kKindWidth);
        connectGuarded(row.kind, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    }
    row.remove = new veltora::ui::PushButton(QStringLiteral("✕"), box);
    row.remove->setAutoDefault(false);
    row.remove->setToolTip(QStringLiteral("Премахни реда"));
    QPushButton* remove = row.remove;
    connectGuarded(row.remove, &QPushButton::clicked, this, [this, remove] { removeRow(remove); });
    connectGuarded(row.name, &QLineEdit::textChanged, this, [this] { recompute(); });
    connectGuarded(row.value, &QLineEdit::textChanged, this, [this] { recompute(); });
    for (QWidget* w : row.widgets()) w->show();
    rows.push_back(row);
    placeRows();
    updateTabOrder();
    return rows.back();
}

// Places the rows one under the other and names them by their place:
// "Gk 2", "Наименование на Gk 2", "Премахни Gk 2".
void TCombinationsForm::placeRows() {
    const QString unitText = comb::unitText(unit());
    for (const bool permanent : {true, false}) {
        std::vector<ActionRow>& rows = permanent ? permanentRows : variableRows;
        const QString symbol = permanent ? QStringLiteral("Gk") : QStringLiteral("Qk");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ActionRow& r = rows[i];
            const int top = static_cast<int>(i) * kRowHeight + 2;
            const QString which = symbol + QLatin1Char(' ') + QString::number(i + 1);
            r.name->move(0, top);
            r.name->setAccessibleName(QStringLiteral("Наименование на ") + which);
            r.value->move(kValueLeft, top);
            r.value->setAccessibleName(which + QStringLiteral(" [") + unitText + QLatin1Char(']'));
            if (r.favourable) {
                r.favourable->setGeometry(kThirdLeft, top, kFavourableWidth, 21);
                r.favourable->setAccessibleName(QStringLiteral("Благоприятно — ") + which);
            } else {
                r.kind->move(kThirdLeft, top);
                r.kind->setAccessibleName(QStringLiteral("Вид на ") + which);
            }
            r.remove->setGeometry(kRemoveLeft, top, 22, 21);
            r.remove->setAccessibleName(QStringLiteral("Премахни ") + which);
        }
        QWidget* box = (permanent ? ScrollBox1 : ScrollBox2)->widget();
        box->resize(kRowsWidth, static_cast<int>(rows.size()) * kRowHeight + 4);
    }
}

void TCombinationsForm::removeRow(QPushButton* button) {
    for (std::vector<ActionRow>* rows : {&permanentRows, &variableRows}) {
        const auto it =
            std::find_if(rows->begin(), rows->end(), [button](const ActionRow& r) { return r.remove == button; });
        if (it == rows->end()) continue;
        const std::size_t i = static_cast<std::size_t>(it - rows->begin());
        const bool permanent = rows == &permanentRows;
        // The focus goes to the next row's remove button, else to the add button.
        QWidget* next = i + 1 < rows->size() ? static_cast<QWidget*>((*rows)[i + 1].remove)
                                             : static_cast<QWidget*>(permanent ? Button1 : Button2);
        if (i > 0 && i + 1 == rows->size()) next = (*rows)[i - 1].remove;
        for (QWidget* w : it->widgets()) {
            w->hide();
            w->deleteLater();  // the button's own click is still running
        }
        rows->erase(it);
        placeRows();
        updateTabOrder();
        next->setFocus(Qt::TabFocusReason);
        recompute();
        return;
    }
}

void TCombinationsForm::updateTabOrder() {
    QList<QWidget*> order{ComboBox1, ComboBox2};
    for (const ActionRow& r : permanentRows) order << r.widgets();
    order << Button1;
    for (const ActionRow& r : variableRows) order << r.widgets();
    order << Button2;
    for (const auto& kind : PsiEdits)
        for (QLineEdit* e : kind) order << e;
    for (QLineEdit* e : PartialEdits) order << e;
    order << Button3 << StringGrid1 << BitBtn1;
    tabOrder(order);
}

void TCombinationsForm::setActions(const comb::Actions& actions, comb::Unit unit, const QString& opener) {
    opener_ = opener;
    setWindowTitle(comb::windowTitle() + QStringLiteral(" — ") + opener);
    // The rows the opener put there last time go; the user's own stay, below the new ones.
    std::vector<ActionRow> ownPermanent, ownVariable;
    for (std::vector<ActionRow>* rows : {&permanentRows, &variableRows}) {
        for (const ActionRow& r : *rows) {
            if (!r.fromOpener) {
                (rows == &permanentRows ? ownPermanent : ownVariable).push_back(r);
                continue;
            }
            qDeleteAll(r.widgets());
        }
        rows->clear();
    }
    {
        const QSignalBlocker block(ComboBox1);
        ComboBox1->setCurrentIndex(static_cast<int>(unit));
    }
    for (const comb::PermanentAction& g : actions.permanent) {
        ActionRow& r = addRow(true, g.name, g.value, true);
        r.favourable->setChecked(g.favourable);
    }
    for (const comb::VariableAction& q : actions.variable) {
        ActionRow& r = addRow(false, q.name, q.value, true);
        r.kind->setCurrentIndex(static_cast<int>(q.kind));
    }
    permanentRows.insert(permanentRows.end(), ownPermanent.begin(), ownPermanent.end());
    variableRows.insert(variableRows.end(), ownVariable.begin(), ownVariable.end());
    placeRows();
    updateTabOrder();
    recompute();
    StringGrid1->setCurrentCell(0, 1);
    StringGrid1->verticalScrollBar()->setValue(0);
}

// --- The state the core reads ---------------------------------------------

// A row with neither a name nor a value is not an action yet: a row just
// added leaves the table as it was until something is typed into it.
static bool blank(const TCombinationsForm::ActionRow& r) {
    return r.name->text().trimmed().isEmpty() && r.value->text().trimmed().isEmpty();
}

comb::Actions TCombinationsForm::actions() const {
    comb::Actions a;
    for (const ActionRow& r : permanentRows)
        if (!blank(r)) a.permanent.push_back({r.name->text(), r.value->text(), r.favourable->isChecked()});
    for (const ActionRow& r : variableRows)
        if (!blank(r))
            a.variable.push_back({r.name->text(), r.value->text(), static_cast<comb::Kind>(r.kind->currentIndex())});
    return a;
}

comb::FactorSet TCombinationsForm::factors() const {
    comb::FactorSet f;
    for (const comb::KindData& k : comb::kKinds)
        for (int p = 0; p < comb::kPsiCount; ++p)
            f.of(k.kind, static_cast<comb::Psi>(p)) =
                PsiEdits[static_cast<std::size_t>(k.kind)][static_cast<std::size_t>(p)]->text();
    for (const comb::PartialData& p : comb::kPartials)
        f.of(p.partial) = PartialEdits[static_cast<std::size_t>(p.partial)]->text();
    return f;
}

comb::Method TCombinationsForm::method() const {
    return ComboBox2->currentIndex() == 1 ? comb::Method::Eq610ab : comb::Method::Eq610;
}

comb::Unit TCombinationsForm::unit() const {
    return ComboBox1->currentIndex() == 1 ? comb::Unit::PerMetre : comb::Unit::PerSquareMetre;
}

veltora::TableInputs TCombinationsForm::inputs() const {
    veltora::TableInputs in;
    if (!opener_.isEmpty()) in << veltora::TableInput{QStringLiteral("Отворено от"), opener_};
    return in + comb::inputs(actions(), factors(), method(), unit());
}

// --- Handlers -------------------------------------------------------------

void TCombinationsForm::Button1Click() {
    ActionRow& r = addRow(true, QString(), QString(), false);
    ScrollBox1->ensureWidgetVisible(r.name);
    r.name->setFocus(Qt::TabFocusReason);
    recompute();
}

void TCombinationsForm::Button2Click() {
    ActionRow& r = addRow(false, QString(), QString(), false);
    ScrollBox2->ensureWidgetVisible(r.name);
    r.name->setFocus(Qt::TabFocusReason);
    recompute();
}

void TCombinationsForm::Button3Click() {
    const comb::FactorSet recommended = comb::FactorSet::recommended();
    for (const comb::KindData& k : comb::kKinds)
        for (int p = 0; p < comb::kPsiCount; ++p) {
            QLineEdit* e = PsiEdits[static_cast<std::size_t>(k.kind)][static_cast<std::size_t>(p)];
            const QSignalBlocker block(e);
            e->setText(recommended.of(k.kind, static_cast<comb::Psi>(p)));
        }
    for (const comb::PartialData& p : comb::kPartials) {
        QLineEdit* e = PartialEdits[static_cast<std::size_t>(p.partial)];
        const QSignalBlocker block(e);
        e->setText(recommended.of(p.partial));
    }
    recompute();
}

void TCombinationsForm::BitBtn1Click() { Close(); }

void TCombinationsForm::recompute() {
    const comb::Unit u = unit();
    const comb::FactorSet set = factors();
    result_ = comb::combine(actions(), set, method());
    markActions(result_.problems);
    markFactors(set, result_.problems);
    comb::fillResults(cells(), result_, u);
    // Rows back after a mended text: the current cell back among them.
    if (const QPoint cur = StringGrid1->currentCell(); cur.y() < 1 && cells().rows() > 1)
        StringGrid1->setCurrentCell(std::max(cur.x(), 0), 1);
    const QString title = comb::resultsTitle(u);
    if (Label7->text() != title) {
        Label7->setText(title);
        placeRows();  // the value fields' names carry the unit
    }
}

void TCombinationsForm::markActions(const std::vector<comb::Problem>& problems) {
    for (const bool permanent : {true, false}) {
        const std::vector<ActionRow>& rows = permanent ? permanentRows : variableRows;
        int action = 0;  // the row's place among the actions, blank rows left out
        for (const ActionRow& r : rows) {
            QString reason;
            if (!blank(r)) {
                for (const comb::Problem& p : problems)
                    if (p.field == (permanent ? comb::Field::Permanent : comb::Field::Variable) && p.row == action)
                        reason = p.reason;
                ++action;
            }
            veltora::ui::markField(r.value, reason);
        }
    }
}

// A factor that does not read is framed in red with its reason; one that
// differs from its recommended value stands on yellow, its tool tip giving
// the recommended value; the line under them names the differences.
void TCombinationsForm::markFactors(const comb::FactorSet& set, const std::vector<comb::Problem>& problems) {
    auto mark = [](QLineEdit* e, const QString& reason, bool recommended, const QString& recommendedText,
                   const QString& table) {
        const QString tip = (recommended ? QStringLiteral("Препоръчителна стойност (")
                                         : QStringLiteral("Въведена стойност; препоръчителната е ") + recommendedText +
                                               QStringLiteral(" (")) +
                            table + QLatin1Char(')');
        veltora::ui::markField(e, reason, tip, recommended ? QString() : kTypedSheet);
    };
    for (const comb::KindData& k : comb::kKinds)
        for (int p = 0; p < comb::kPsiCount; ++p) {
            const comb::Psi psi = static_cast<comb::Psi>(p);
            QString reason;
            for (const comb::Problem& pr : problems)
                if (pr.field == comb::Field::Psi && pr.kind == k.kind && pr.psi == psi) reason = pr.reason;
            mark(PsiEdits[static_cast<std::size_t>(k.kind)][static_cast<std::size_t>(p)], reason,
                 comb::isRecommended(set, k.kind, psi), QString::fromUtf8(k.psi[p]), psiTable());
        }
    for (const comb::PartialData& p : comb::kPartials) {
        QString reason;
        for (const comb::Problem& pr : problems)
            if (pr.field == comb::Field::Partial && pr.partial == p.partial) reason = pr.reason;
        mark(PartialEdits[static_cast<std::size_t>(p.partial)], reason, comb::isRecommended(set, p.partial),
             QString::fromUtf8(p.value), partialTable());
    }
    const QString summary = comb::differenceSummary(set);
    if (Label6->text() != summary) Label6->setText(summary);
}
