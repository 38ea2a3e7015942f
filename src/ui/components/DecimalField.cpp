#include "ui/components/DecimalField.h"

#include "core/NumberParsing.h"
#include "ui/components/FieldMessage.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

DecimalField::DecimalField(const Decimal& value, Format format, QWidget* parent)
    : QLineEdit(parent)
    , m_value(value)
    , m_valueBeforeEditing(value)
    , m_format(format)
{
    setText(formatted(value, format));
    setCursorPosition(0);
    connect(this, &QLineEdit::textEdited, this, &DecimalField::readEdit);
    connect(this, &QLineEdit::editingFinished, this, &DecimalField::finishEditing);
    connect(this, &QLineEdit::textChanged, this, &DecimalField::tellWholeTextWhereCut);
}

void DecimalField::finishEditing()
{
    m_editing = false;
    m_taken.clear();
    // A refused text stays for the owner to mend, with the message saying why: shown
    // as the value again, it would look stored when it is not.
    if (m_refused)
        return;
    setText(formatted(m_value, m_format));
    clearMessage();
}

void DecimalField::keyPressEvent(QKeyEvent* event)
{
    // Enter on a refused text does not go on to the window's default button, which
    // would save the value the field kept.
    if (m_refused && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DecimalField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    tellWholeTextWhereCut();
}

int DecimalField::widthFor(const QString& text) const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The line edit's own margin on either side of its text, and a pixel for the cursor.
    constexpr int lineEditMargins = 2 * 2 + 1;
    const int contents =
        fontMetrics().horizontalAdvance(text) + textMargins().left() + textMargins().right() + lineEditMargins;
    return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(contents, 0), this).width();
}

void DecimalField::setWidestText(const QString& widest)
{
    m_widestText = widest;
    updateGeometry();
}

QSize DecimalField::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

QSize DecimalField::minimumSizeHint() const
{
    QSize hint = QLineEdit::minimumSizeHint();
    if (!m_widestText.isEmpty())
        hint.setWidth(std::max(hint.width(), widthFor(m_widestText)));
    return hint;
}

bool DecimalField::showsTextWhole() const
{
    return width() >= widthFor(text());
}

void DecimalField::tellWholeTextWhereCut()
{
    // A tooltip of the screen's own stays.
    if (!toolTip().isEmpty() && toolTip() != m_wholeTextTip)
        return;
    m_wholeTextTip = showsTextWhole() ? QString() : text();
    setToolTip(m_wholeTextTip);
}

void DecimalField::readEdit(const QString& text)
{
    if (!m_editing) {
        m_editing = true;
        m_valueBeforeEditing = m_value;
        m_taken.clear();
    }
    const NumberReading reading = readOwn(text);
    const QString& refusal = reading.refusal;
    const bool taken = reading.value && refusal.isEmpty();
    const Decimal previous = m_value;
    if (taken) {
        m_value = *reading.value;
        m_taken.append({text, m_value});
    } else {
        // A refused text keeps nothing of what its own first keys read as ("4" of
        // "4.50"): those entries were no values of their own. An earlier entry it does
        // not continue stays.
        while (!m_taken.isEmpty() && text.startsWith(m_taken.last().first))
            m_taken.removeLast();
        m_value = m_taken.isEmpty() ? m_valueBeforeEditing : m_taken.last().second;
    }
    m_lastEditWroteValue = taken || m_value != previous;
    m_refused = !taken;
    FieldMessage::show(this, refusal);
}

NumberReading DecimalField::readOwn(const QString& text) const
{
    NumberReading reading = m_format == Format::quantity && m_unitCost ? readLocalizedQuantity(text, m_unitCost())
                                                                       : read(text, m_format);
    if (reading.value && m_check)
        reading.refusal = m_check(*reading.value);
    if (reading.value && reading.refusal.isEmpty() && m_bounds)
        reading.refusal = boundsRefusal(text);
    return reading;
}

QString DecimalField::boundsRefusal(const QString& text) const
{
    switch (m_format) {
    case Format::point:
        return readLeadingLocalizedNumber(text, *m_bounds).refusal;
    case Format::plain:
        return readLocalizedNumber(text, *m_bounds).refusal;
    case Format::whole:
    case Format::currency:
    case Format::shortAmount:
    case Format::quantity:
        break;
    }
    return {};
}

QString DecimalField::refusalOf(const Decimal& value) const
{
    return readOwn(formatted(value, m_format)).refusal;
}

std::int64_t DecimalField::wholeValue() const
{
    return parseWholeInt64(m_value.rounded(0, Decimal::RoundingMode::down).toString()).value_or(0);
}

void DecimalField::setValue(const Decimal& value)
{
    m_value = m_valueBeforeEditing = value;
    m_editing = false;
    m_refused = false;
    m_taken.clear();
    setText(formatted(value, m_format));
    clearMessage();
}

void DecimalField::showValue(const Decimal& value)
{
    // A screen following the owner's typing shows back what was just taken: that is no
    // value to fall back on if the text typed on is refused.
    m_value = value;
    if (!m_editing)
        m_valueBeforeEditing = value;
    // A refused text stays, to be mended.
    if (m_refused)
        return;
    const QString text = formatted(value, m_format);
    if (!hasFocus() && this->text() != text) {
        m_valueBeforeEditing = value;
        m_editing = false;
        m_taken.clear();
        setText(text);
        clearMessage();
    }
}

QString DecimalField::formatted(const Decimal& value, Format format)
{
    switch (format) {
    case Format::currency:
        return value.currencyString();
    case Format::point:
    case Format::shortAmount:
    case Format::whole:
        return localizedShortNumberText(value);
    case Format::plain:
    case Format::quantity:
        break;
    }
    return localizedNumberText(value);
}

NumberReading DecimalField::read(const QString& text, Format format)
{
    // No amount is none: 0, which no money field refuses.
    if (takesAmount(format) && text.trimmed().isEmpty())
        return {Decimal(0), {}};
    switch (format) {
    case Format::currency:
    case Format::shortAmount:
        return readLocalizedCurrency(text);
    case Format::point:
        return readLeadingLocalizedNumber(text);
    case Format::whole: {
        const WholeNumberReading whole = readLocalizedInteger(text);
        return {whole.value ? std::optional<Decimal>(Decimal(*whole.value)) : std::nullopt, whole.refusal};
    }
    case Format::quantity:
        return readLocalizedQuantity(text);
    case Format::plain:
        break;
    }
    return readLocalizedNumber(text);
}

void DecimalField::whenEdited(QObject* context, std::function<void(const Decimal&)> edited)
{
    // Connected after the field's own reading of the text, so it runs after it.
    connect(this, &QLineEdit::textEdited, context, [this, edited = std::move(edited)] { edited(m_value); });
}

void DecimalField::whenValueWritten(QObject* context, std::function<void(const Decimal&)> written)
{
    connect(this, &QLineEdit::textEdited, context, [this, written = std::move(written)] {
        if (m_lastEditWroteValue)
            written(m_value);
    });
}

void DecimalField::setCheck(std::function<QString(const Decimal&)> check)
{
    m_check = std::move(check);
}

QString DecimalField::message() const
{
    return FieldMessage::text(this);
}

void DecimalField::showMessage(const QString& message)
{
    FieldMessage::show(this, message);
}

void DecimalField::clearMessage()
{
    FieldMessage::clear(this);
}

namespace {

constexpr const char* amountTextProperty = "takesAmountText";

} // namespace

void markAsAmountText(QLineEdit* field)
{
    field->setProperty(amountTextProperty, true);
}

bool takesAmount(const QWidget* field)
{
    if (const auto* decimal = dynamic_cast<const DecimalField*>(field))
        return decimal->takesAmount();
    return field && field->property(amountTextProperty).toBool();
}
