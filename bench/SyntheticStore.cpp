/*
 * Fills new store files with invented business records. generate() runs the add functions one
 * after another on a single Draw, whose stream they share, so the order of the calls and of the
 * draws inside them is part of the result. Products and customers come before orders, which pick
 * from them. The write functions build on generate(), reopen the file and, for the template
 * library, seed more records on a fixed clock. holds() compares the record counts of a store with
 * the sizes it should have.
 */
#include "SyntheticStore.h"

#include <cstdio>

#include "models/AIProjectIdea.h"
#include "models/AIPromptTemplate.h"
#include "models/Customer.h"
#include "models/DesignTemplate.h"
#include "models/InventoryMaterial.h"
#include "models/Order.h"
#include "models/Product.h"
#include "models/ShoppingModels.h"
#include "models/WendlebrookSchema.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "services/templatelibrary/TemplateBatchGenerationService.h"
#include "services/templatelibrary/TemplateCustomizationService.h"
#include "services/templatelibrary/TemplateLibrarySeeder.h"
#include "store/StoreContext.h"

#include <QFileInfo>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace SyntheticStore {

namespace {

// Drawn from the raw engine output, so the same seed gives the same store with any
// standard library (the library's distributions are free to differ).
class Draw {
public:
    // The seed fixes the whole sequence: the C++ standard defines the output of std::mt19937
    // exactly.
    explicit Draw(std::uint32_t seed)
        : m_engine(seed)
    {
    }

    // One step of the 32-bit engine. The helpers below draw from the same engine, so a call to
    // them moves the stream on and changes what later callers get. below() takes a remainder, so n
    // must be above zero; between() accepts a negative lo, as in between(-20, 5), which is -20 +
    // below(26).
    std::uint32_t next() { return m_engine(); }
    // 0 <= result < n.
    int below(int n) { return int(m_engine() % std::uint32_t(n)); }
    // lo <= result <= hi.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // Uses one draw whatever the percentage: 0 is never true, 100 is always true, and 15 is true
    // for the remainders 0 to 14.
    bool chance(int percent) { return below(100) < percent; }
    template <typename T, size_t N>
    const T& pick(const std::array<T, N>& items)
    {
        // One draw whatever the length of the list. Adding an entry changes which entries are
        // chosen but does not shift the draws that follow.
        return items[size_t(below(int(N)))];
    }

    // A version-4 UUID built from the stream, not from the system's generator.
    QUuid uuid()
    {
        // Declarators separated by commas are initialised from left to right, so the four draws
        // have a fixed order.
        const std::uint32_t a = next(), b = next(), c = next(), d = next();
        // The masks set the version and variant bits and leave the rest random: a low half of b of
        // 0xABCD becomes 0x4BCD, and a top byte of c of 0xFF becomes 0xBF.
        return QUuid(a, ushort(b >> 16), ushort((b & 0x0FFF) | 0x4000), uchar(((c >> 24) & 0x3F) | 0x80),
                     uchar(c >> 16), uchar(c >> 8), uchar(c), uchar(d >> 24), uchar(d >> 16), uchar(d >> 8),
                     uchar(d));
    }

    // An amount with cents between lo and hi dollars.
    Decimal money(int loDollars, int hiDollars)
    {
        // Drawn in whole cents with both ends included: money(1, 25) draws 100 to 2500, so 1.00 to
        // 25.00.
        return Decimal::fromScaled(between(loDollars * 100, hiDollars * 100), 2);
    }

private:
    // The only state of the generator. A copy of a Draw would repeat the same values, so functions
    // must take it by reference.
    std::mt19937 m_engine;
};

// Picks one enumerator by its position in the EnumCases table, with one draw. Adding or reordering
// cases there changes the generated data, and where a case decides whether more is drawn, as
// CustomerType does in addCustomers, the draws after it shift as well.
template <typename E>
E anyCase(Draw& draw)
{
    return EnumCases<E>::table[size_t(draw.below(int(EnumCases<E>::table.size())))].first;
}

// The lengths of these lists are written out by hand. A length larger than the number of entries
// leaves null pointers at the end, which text() would turn into empty strings; a smaller one does
// not compile. Entries are UTF-8, as text() expects.
constexpr std::array<const char*, 48> firstNames{
    "Emma", "Liam", "Olivia", "Noah", "Ava", "Elijah", "Sophia", "James", "Isabella", "William", "Mia", "Benjamin",
    "Charlotte", "Lucas", "Amelia", "Henry", "Harper", "Theodore", "Evelyn", "Jack", "Abigail", "Levi", "Emily",
    "Alexander", "Ella", "Jackson", "Avery", "Mateo", "Scarlett", "Daniel", "Grace", "Michael", "Chloe", "Mason",
    "Victoria", "Sebastian", "Riley", "Ethan", "Aria", "Logan", "Lily", "Owen", "Zoë", "Samuel", "Nora", "José",
    "Hazel", "Renée"};
constexpr std::array<const char*, 48> lastNames{
    "Smith", "Johnson", "Williams", "Brown", "Jones", "Garcia", "Miller", "Davis", "Rodriguez", "Martinez",
    "Hernandez", "Lopez", "Gonzalez", "Wilson", "Anderson", "Thomas", "Taylor", "Moore", "Jackson", "Martin", "Lee",
    "Perez", "Thompson", "White", "Harris", "Sanchez", "Clark", "Ramirez", "Lewis", "Robinson", "Walker", "Young",
    "Allen", "King", "Wright", "Scott", "Torres", "Nguyen", "Hill", "Flores", "Green", "Adams", "Nelson", "Baker",
    "Hall", "O'Connor", "Müller", "Campbell"};
constexpr std::array<const char*, 16> businessWords{
    "Maple Ridge", "Blue Heron", "Cedar Creek", "Summit", "Lakeside", "Prairie Rose", "Golden Oak", "Riverbend",
    "Harbor Point", "Willow Lane", "Northstar", "Silver Birch", "Copper Kettle", "Red Barn", "Pine Hollow",
    "Magnolia"};
constexpr std::array<const char*, 10> businessKinds{
    "Realty", "Motors", "Events", "Bakery", "Elementary School", "Coffee Co.", "Florist", "Dental", "Boutique",
    "Brewing"};
constexpr std::array<const char*, 20> streets{
    "Oak Street", "Maple Avenue", "Pine Road", "Cedar Lane", "Elm Street", "Washington Avenue", "Lake Drive",
    "Hillcrest Road", "Park Place", "Main Street", "Sunset Boulevard", "River Road", "Church Street",
    "Highland Avenue", "Meadow Lane", "Forest Drive", "Spring Street", "Chestnut Court", "Walnut Way",
    "Orchard Circle"};
constexpr std::array<const char*, 12> cities{
    "Springfield, IL 62704", "Madison, WI 53703", "Franklin, TN 37064", "Greenville, SC 29601",
    "Fairview, OR 97024", "Salem, MA 01970", "Clinton, IA 52732", "Georgetown, TX 78626", "Bristol, VA 24201",
    "Dover, DE 19901", "Ashland, KY 41101", "Burlington, VT 05401"};
constexpr std::array<const char*, 8> customerNotes{
    "Prefers matte finishes.", "Repeat customer, ask about the loyalty discount.",
    "Allergic to scented packaging — use plain tissue.", "Pays by check on pickup.",
    "Likes to see two proof options.", "Call before 5 pm only.", "Referred by a friend from the farmers market.",
    "Tax exempt: certificate on file."};

constexpr std::array<const char*, 20> productStyles{
    "Rustic", "Modern", "Floral", "Farmhouse", "Minimalist", "Vintage", "Boho", "Classic", "Script", "Bold",
    "Watercolor", "Monogram", "Holiday", "Glitter", "Neon", "Botanical", "Coastal", "Retro", "Elegant", "Playful"};
constexpr std::array<const char*, 24> productItems{
    "Welcome Sign", "Tumbler 20 oz", "Coffee Mug 15 oz", "T-shirt", "Hoodie", "Window Decal", "Car Decal",
    "Pantry Label Set", "Gift Box", "Ornament", "Wall Art", "Bridal Party Shirt", "Closing Gift Cutting Board",
    "Keychain", "Wine Glass", "Tote Bag", "Door Hanger", "Cake Topper", "Name Plaque", "Employee Award",
    "Seating Chart", "Yard Sign", "Coaster Set", "Baby Onesie"};
constexpr std::array<const char*, 10> suppliers{
    "Cricut", "Siser", "Oracal Direct", "Expressions Vinyl", "Craft Blanks Co.", "Makerflo", "Amazon", "Michaels",
    "JOANN", "Uline"};
constexpr std::array<const char*, 6> customLines{
    "Custom Design Fee", "Rush Production", "Gift Wrapping", "Proof Revision", "Setup Fee", "Local Delivery"};
constexpr std::array<const char*, 12> personalizations{
    "Emma & Jack — 06.14.2025", "The Garcia Family", "Est. 2019", "Happy Retirement, Linda!", "Mr. & Mrs. Nguyen",
    "Welcome Home", "Class of 2025", "Thank you for your business", "Sweet Home Alabama", "Bride Squad",
    "Dr. Patel", "Team Maple Ridge"};
constexpr std::array<const char*, 6> materialNotes{
    "Matte black permanent vinyl", "Gold foil HTV", "White glossy vinyl, 2 layers", "Holographic vinyl",
    "Print-then-cut sticker paper", "Engrave, no vinyl"};
constexpr std::array<const char*, 8> orderNotes{
    "Needs to be ready before the rehearsal dinner.", "Please match the invitation font.",
    "Ship to the office address.", "Customer will pick up Saturday morning.", "Two colour options in the proof.",
    "Same design as last year, new date.", "Add a small heart after the names.", "Gift — no prices in the box."};
constexpr std::array<const char*, 6> productionNotes{
    "Weed carefully: thin script.", "Use the 20 oz template.", "Check alignment on the curved side.",
    "Press at 315 °F for 15 s.", "Seal with clear coat.", "Pack with extra bubble wrap."};

constexpr std::array<const char*, 10> materialBrands{
    "Oracal", "Siser", "Cricut", "Avery", "3M", "Gildan", "Bella+Canvas", "Tervis", "Neenah", "Starcraft"};
constexpr std::array<const char*, 12> materialLines{
    "651 Permanent Vinyl", "EasyWeed HTV", "Smart Vinyl", "Printable Vinyl", "Clear Transfer Tape",
    "Cardstock 80 lb", "Sticker Paper", "Unisex Tee", "Crewneck Sweatshirt", "Stainless Tumbler 20 oz",
    "Ceramic Mug 11 oz", "Basswood Round 12\""};
constexpr std::array<const char*, 14> colors{
    "Black", "White", "Red", "Navy", "Gold", "Silver", "Rose Gold", "Mint", "Lavender", "Teal", "Kelly Green",
    "Coral", "Matte Gray", "Holographic"};

// Fixed moments: the business opened on 2022-01-03; orders run over three years from 2023.
const std::int64_t customersFrom = QDateTime(QDate(2022, 1, 3), QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
const std::int64_t ordersFrom = QDateTime(QDate(2023, 1, 2), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
constexpr int orderDays = 3 * 365;
// 64-bit so that a day count multiplied by it does not overflow: 700 days are 60,480,000,000 ms.
// With UTC moments a day has this length all year round.
constexpr std::int64_t msPerDay = 86400000;

QDateTime moment(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The line number is padded to four digits, so 100 becomes "0100". Both draws are made before the
// text is put together, the area first.
QString phoneNumber(Draw& draw)
{
    const int area = draw.between(201, 989);
    const int line = draw.between(100, 9999);
    return QStringLiteral("(%1) 555-%2").arg(area).arg(line, 4, 10, QLatin1Char('0'));
}

QString address(Draw& draw)
{
    const int house = draw.between(10, 9899);
    const QString street = text(draw.pick(streets));
    const QString city = text(draw.pick(cities));
    return QStringLiteral("%1 %2, %3").arg(house).arg(street, city);
}

// Every draw below is a statement of its own: the order in which a function's
// arguments are evaluated is unspecified, and the store must not depend on it.

void addProducts(StoreContext& store, Draw& draw, int count, std::vector<Product*>& out)
{
    // The pointers returned by insert() are collected for addOrders, which links order lines to
    // them. The store keeps the objects, so the list is good only while this store is open.
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString style = text(draw.pick(productStyles));
        const QString item = text(draw.pick(productItems));
        const QString name = style + QLatin1Char(' ') + item;
        const ProductCategory category = anyCase<ProductCategory>(draw);
        std::optional<QByteArray> photo;
        if (draw.chance(10)) {
            // 96 bytes, one draw each, keeping the low eight bits. A product without a photo takes
            // none of these draws, so changing the share of photos shifts what is generated after
            // it.
            QByteArray bookmark(96, '\0');
            for (char& byte : bookmark)
                byte = char(draw.next());
            photo = bookmark;
        }
        const Decimal blank = draw.money(1, 25);
        // Steps of half a minute: 10 to 90 times 5 gives 50 to 450 tenths, so 5.0 to 45.0 minutes.
        const Decimal laborMinutes = Decimal::fromScaled(draw.between(10, 90) * 5, 1);
        const Decimal material = draw.money(0, 8);
        const Decimal packaging = draw.money(0, 3);
        const Decimal overhead = Decimal::fromScaled(draw.between(25, 250), 2);
        const Decimal retail = draw.money(12, 95);
        // A share of 0.50 to 0.70 of the retail price: 40.00 at 0.55 gives a wholesale price of
        // 22.00.
        const Decimal wholesaleShare = Decimal::fromScaled(draw.between(50, 70), 2);
        const Decimal wholesale = (retail * wholesaleShare).rounded(2, Decimal::RoundingMode::plain);
        const Decimal margin(draw.between(30, 65));
        const QString supplier = text(draw.pick(suppliers));
        const int quantity = draw.between(0, 200);
        const int reorderPoint = draw.between(2, 20);
        const bool active = draw.chance(90);
        const QDateTime created = moment(customersFrom + std::int64_t(draw.between(0, 700)) * msPerDay);
        out.push_back(store.insert(std::make_unique<Product>(
            id, name, category,
            QStringLiteral("%1, made to order. Personalised with your names, dates or logo.").arg(name), photo,
            blank, laborMinutes, material, packaging, overhead, retail, wholesale, margin, supplier,
            QStringLiteral("SKU-%1").arg(10000 + i), quantity, reorderPoint, active, created)));
    }
}

void addMaterials(StoreContext& store, Draw& draw, int count)
{
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString brand = text(draw.pick(materialBrands));
        const QString line = text(draw.pick(materialLines));
        const QString color = text(draw.pick(colors));
        const InventoryCategory category = anyCase<InventoryCategory>(draw);
        const QString supplier = text(draw.pick(suppliers));
        const UnitOfMeasure unit = anyCase<UnitOfMeasure>(draw);
        // Quantities are in hundredths: up to 500.00 on hand and up to 20.00 reserved, each drawn
        // without regard to the other.
        const Decimal onHand = Decimal::fromScaled(draw.between(0, 50000), 2);
        const Decimal reserved = Decimal::fromScaled(draw.between(0, 2000), 2);
        const Decimal unitCost = Decimal::fromScaled(draw.between(5, 4000), 2);
        const Decimal reorderPoint(draw.between(2, 25));
        const Decimal reorderQuantity(draw.between(5, 100));
        const QChar shelf(u'A' + draw.below(8));
        const int bay = draw.between(1, 9);
        std::optional<QDateTime> lastPurchase;
        if (draw.chance(80))
            lastPurchase = moment(customersFrom + std::int64_t(draw.between(0, 1000)) * msPerDay);
        const QString notes = draw.chance(15) ? QStringLiteral("Reorder when on sale.") : QString();
        store.insert(std::make_unique<InventoryMaterial>(
            id, QStringLiteral("%1 %2 – %3").arg(brand, line, color), category, color, brand, supplier,
            QStringLiteral("%1-%2").arg(brand.left(3).toUpper()).arg(20000 + i), unit, onHand, reserved, unitCost,
            reorderPoint, reorderQuantity, QStringLiteral("Shelf %1%2").arg(shelf).arg(bay), lastPurchase, notes));
    }
}

// Fills the out list for addOrders, as addProducts does. The number of draws per customer varies
// with the type, a separate shipping address and the notes, so a customer cannot be generated
// without those before it.
void addCustomers(StoreContext& store, Draw& draw, int count, std::vector<Customer*>& out)
{
    out.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString first = text(draw.pick(firstNames));
        const QString last = text(draw.pick(lastNames));
        const CustomerType type = anyCase<CustomerType>(draw);
        QString business;
        if (type != CustomerType::individual && type != CustomerType::weddingClient) {
            // A statement of its own because the two sides of + may be evaluated in either order,
            // which could swap the draws for word and kind.
            const QString word = text(draw.pick(businessWords));
            business = word + QLatin1Char(' ') + text(draw.pick(businessKinds));
        }
        const QString phone = phoneNumber(draw);
        const QString billing = address(draw);
        const QString shipping = draw.chance(70) ? billing : address(draw);
        const PreferredContactMethod contact = anyCase<PreferredContactMethod>(draw);
        const QString notes = draw.chance(20) ? text(draw.pick(customerNotes)) : QString();
        const std::int64_t createdDay = draw.between(0, 1000);
        const std::int64_t createdSecond = draw.between(0, 86399);
        // The index in the e-mail address keeps customers with the same name apart: 48 first and
        // 48 last names give only 2,304 combinations.
        out.push_back(store.insert(std::make_unique<Customer>(
            id, first + QLatin1Char(' ') + last, business,
            QStringLiteral("%1.%2%3@example.com").arg(first.toLower(), last.toLower()).arg(i), phone, billing,
            shipping, contact, type, notes, moment(customersFrom + createdDay * msPerDay + createdSecond * 1000))));
    }
}

// Writes the orders with their lines and works out the money from the lines. Empty lists are
// allowed: without customers an order has a null customer, and without products every line is a
// custom one.
void addOrders(StoreContext& store, Draw& draw, const Sizes& sizes, const std::vector<Customer*>& customers,
               const std::vector<Product*>& products)
{
    // 725 with four decimals is 0.0725; the order stores it as a percentage, 7.25.
    const Decimal taxRate = Decimal::fromScaled(725, 4);
    int previousDay = -1;
    int numberInDay = 0;
    for (int i = 0; i < sizes.orders; ++i) {
        // Spread evenly over the period, in date order, a few a day.
        const int day = int(std::int64_t(i) * orderDays / std::max(sizes.orders, 1));
        // With 20,000 orders, orders 0 to 18 fall on day 0 (18 × 1095 / 20,000 rounds down to 0)
        // and are numbered 1 to 19; order 19 opens day 1 with number 1. Since the days never go
        // back, comparing with the previous day is enough.
        numberInDay = day == previousDay ? numberInDay + 1 : 1;
        previousDay = day;
        const QUuid id = draw.uuid();
        // Between 08:00 and 19:00 UTC, so adding the time never changes the date used in the order
        // number. Within a day the times are drawn freely, so the numbers do not follow them.
        const std::int64_t second = draw.between(8 * 3600, 19 * 3600);
        const std::int64_t milli = draw.between(0, 999);
        const QDateTime orderDate = moment(ordersFrom + day * msPerDay + second * 1000 + milli);
        // Date plus number within the day, so it is unique. The number has at least three digits
        // and grows wider past 999.
        const QString number = QStringLiteral("QDV-%1-%2")
                                   .arg(orderDate.date().toString(QStringLiteral("yyyyMMdd")))
                                   .arg(numberInDay, 3, 10, QLatin1Char('0'));

        QList<OrderLineItem*> lines;
        Decimal subtotal;
        Decimal cost;
        for (int l = 0; l < sizes.linesPerOrder; ++l) {
            const QUuid lineId = draw.uuid();
            const int quantity = draw.chance(70) ? draw.between(1, 3) : draw.between(4, 48);
            Product* product = nullptr;
            QString name;
            Decimal price;
            Decimal unitCost;
            // The empty check comes first, because below(0) would divide by zero. It also skips
            // the draw for chance(), so a store without products follows a different stream.
            if (!products.empty() && draw.chance(80)) {
                product = products[size_t(draw.below(int(products.size())))];
                name = product->name();
                price = product->suggestedRetailPrice();
                // Only the blank, the material and the packaging count as cost here; labour and
                // overhead are left out. Custom lines keep the default Decimal as their unit cost.
                unitCost = product->blankProductCost() + product->standardMaterialCost() + product->packagingCost();
            } else {
                name = text(draw.pick(customLines));
                price = draw.money(5, 40);
            }
            const QString personalization = draw.chance(60) ? text(draw.pick(personalizations)) : QString();
            const QString notes = draw.chance(40) ? text(draw.pick(materialNotes)) : QString();
            subtotal += price * Decimal(quantity);
            cost += unitCost * Decimal(quantity);
            // Lines are not inserted into the store one by one; they reach it only through the
            // list given to CustomerOrder. holds() counts them later.
            lines.append(new OrderLineItem(lineId, product, name, quantity, personalization, notes, price, unitCost));
        }

        Customer* customer = customers.empty() ? nullptr : customers[size_t(draw.below(int(customers.size())))];
        const int dueInDays = draw.between(5, 28);
        const OrderStatus status = anyCase<OrderStatus>(draw);
        const PaymentStatus payment = anyCase<PaymentStatus>(draw);
        const ProofApprovalStatus proof = anyCase<ProofApprovalStatus>(draw);
        const FulfillmentMethod fulfillment = draw.chance(35) ? FulfillmentMethod::shipping : FulfillmentMethod::pickup;
        QString tracking;
        // Only shipped or completed shipping orders get a number. The largest draw times 100 plus
        // 99 is 429,496,729,599, exactly twelve digits, so the width is always the same; the last
        // two digits come from the order's index.
        if (fulfillment == FulfillmentMethod::shipping
            && (status == OrderStatus::shipped || status == OrderStatus::completed))
            tracking = QStringLiteral("1Z999AA1%1").arg(qulonglong(draw.next()) * 100 + qulonglong(i % 100), 12, 10,
                                                       QLatin1Char('0'));
        const Decimal discount = draw.chance(15) ? draw.money(2, 20) : Decimal();
        // The tax is taken on the amount after the discount and rounded to cents before it enters
        // the total: 100.00 less 20.00 gives 80.00, a tax of 5.80 and a total of 85.80.
        const Decimal tax = ((subtotal - discount) * taxRate).rounded(2, Decimal::RoundingMode::plain);
        const Decimal total = subtotal - discount + tax;
        const Decimal deposit = draw.chance(40)
            ? (total * Decimal::fromScaled(5, 1)).rounded(2, Decimal::RoundingMode::plain)
            : Decimal();
        const QString customerNote = draw.chance(30) ? text(draw.pick(orderNotes)) : QString();
        const QString productionNote = draw.chance(25) ? text(draw.pick(productionNotes)) : QString();
        store.insert(std::make_unique<CustomerOrder>(id, number, customer, orderDate, orderDate.addDays(dueInDays),
                                                     fulfillment, status, payment, deposit, customerNote,
                                                     productionNote, proof, tracking, discount, tax, total, cost,
                                                     subtotal - discount - cost, taxRate * Decimal(100), lines,
                                                     QList<InventoryReservation*>{}));
    }
}

constexpr std::array<const char*, 12> templateSubjects{
    "Welcome Sign", "Seating Chart", "Closing Gift", "Employee Award", "Window Decal", "Counter Sign",
    "Pantry Label", "Tumbler Wrap", "Ornament", "Gift Box Label", "Teacher Gift", "Birthday Banner"};
constexpr std::array<const char*, 10> templateTags{
    "wedding", "gold foil", "script", "realtor", "engrave", "holiday", "kids", "vinyl", "htv", "rush"};
constexpr std::array<const char*, 6> layerColors{"#111111", "#B08D57", "#1F6FEB", "#F4EFE6", "#7A9E7E", "#C0392B"};

// Design templates as the designer and the template editor save them: a few layers
// of every kind, some favourites, some archived, sizes in all three units.
void addDesignTemplates(StoreContext& store, Draw& draw, int count)
{
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString style = text(draw.pick(productStyles));
        const QString subject = text(draw.pick(templateSubjects));
        const TemplateCategory category = anyCase<TemplateCategory>(draw);
        QStringList tags;
        const int tagCount = draw.below(4);
        for (int t = 0; t < tagCount; ++t)
            tags.append(text(draw.pick(templateTags)));
        const bool favorite = draw.chance(15);
        const bool archived = draw.chance(10);
        // Drawn before the size, because it sets the limit: 36 for inches, 600 for the other
        // units.
        const MeasurementUnit unit = anyCase<MeasurementUnit>(draw);
        const Decimal width(draw.between(2, unit == MeasurementUnit::inches ? 36 : 600));
        const Decimal height(draw.between(2, unit == MeasurementUnit::inches ? 36 : 600));
        QList<DesignElementDTO> elements;
        const int layers = draw.between(1, 8);
        // Each layer takes several draws, four for its id alone, so the layer count decides how
        // far the stream moves before the next template.
        for (int l = 0; l < layers; ++l) {
            DesignElementDTO element;
            element.id = draw.uuid();
            element.kind = anyCase<DesignElementKind>(draw);
            element.name = QStringLiteral("%1 %2").arg(rawValue(element.kind)).arg(l + 1);
            element.x = Decimal::fromScaled(draw.between(0, 50000), 2);
            element.y = Decimal::fromScaled(draw.between(0, 50000), 2);
            element.width = Decimal::fromScaled(draw.between(100, 40000), 2);
            element.height = Decimal::fromScaled(draw.between(100, 20000), 2);
            element.text = element.kind == DesignElementKind::text ? subject : QString();
            element.fontName = QStringLiteral("Helvetica Neue");
            element.fillColorHex = text(draw.pick(layerColors));
            elements.append(element);
        }
        const QDateTime created = moment(customersFrom + std::int64_t(draw.between(0, 1000)) * msPerDay);
        const QDateTime updated = created.addDays(draw.between(0, 60));
        store.insert(std::make_unique<DesignTemplate>(id, QStringLiteral("%1 %2 %3").arg(style, subject).arg(i + 1),
                                                      category, tags, favorite, archived, width, height, unit,
                                                      elements, created, updated));
    }
}

constexpr std::array<const char*, 8> occasions{
    "Wedding", "Housewarming", "Birthday", "Grand opening", "Retirement", "Graduation", "Holiday market",
    "Team appreciation"};
constexpr std::array<const char*, 6> ideaTags{"wedding", "porch", "gift", "business", "holiday", "rush"};

// Each idea gets three concepts, one per tier. Their wording is put together from the idea's own
// draws and only their ids take new ones, so a further tier would add four draws to each idea.
void addIdeas(StoreContext& store, Draw& draw, int count)
{
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString style = text(draw.pick(productStyles));
        const QString item = text(draw.pick(productItems));
        const QString occasion = text(draw.pick(occasions));
        const QString color = text(draw.pick(colors));
        const QString material = text(draw.pick(materialLines));
        const AIProjectStatus status = anyCase<AIProjectStatus>(draw);
        QList<AIConceptRecommendation> concepts;
        for (const char* tier : {"Best", "Simpler", "Premium"}) {
            const QUuid conceptId = draw.uuid();
            concepts.append(AIConceptRecommendation{
                conceptId, QStringLiteral("%1 %2").arg(text(tier), item), text(tier),
                QStringLiteral("A %1 %2 for the %3.").arg(style, item, occasion.toLower()),
                {material, QStringLiteral("Transfer tape")}, QStringLiteral("Moderate"),
                QStringLiteral("Use the normal target margin.")});
        }
        // Two draws in one statement keep their order here, because the elements of a braced list
        // are evaluated from left to right. The same tag may be drawn twice.
        const QStringList tags{text(draw.pick(ideaTags)), text(draw.pick(ideaTags))};
        const std::int64_t createdDay = draw.between(0, 1000);
        const std::int64_t modifiedDays = draw.between(0, 60);
        const QDateTime created = moment(customersFrom + createdDay * msPerDay);
        store.insert(std::make_unique<AIProjectIdea>(
            id, QStringLiteral("%1 %2").arg(style, item),
            QStringLiteral("A %1 %2 for a %3.").arg(style, item, occasion.toLower()), QString(), item, occasion,
            QStringLiteral("12 x 12"), material, color, style, QStringLiteral("$40"),
            QString(), status, concepts, std::nullopt, QString(), QString(), QString(), QString(), tags, std::nullopt,
            created, created.addDays(modifiedDays)));
    }
}

constexpr std::array<const char*, 12> promptSubjects{
    "Wedding Welcome Sign", "Realtor Closing Gift", "Teacher Tumbler", "Bridal Party Shirts", "Pantry Labels",
    "Holiday Ornament", "Business Window Decal", "Employee Award", "Baby Onesie", "Gift Box Label",
    "Yard Sign", "Coaster Set"};
constexpr std::array<const char*, 6> promptAims{
    "Project Plan", "Proof Message", "Listing Copy", "Price Check", "Social Post", "Layer Guide"};
constexpr std::array<const char*, 8> promptInputs{
    "exact wording", "dimensions", "materials", "colors", "deadline", "budget", "quantity", "font"};

void addPromptTemplates(StoreContext& store, Draw& draw, int count)
{
    for (int i = 0; i < count; ++i) {
        const QUuid id = draw.uuid();
        const QString subject = text(draw.pick(promptSubjects));
        const QString aim = text(draw.pick(promptAims));
        const AIPromptTemplateCategory category = anyCase<AIPromptTemplateCategory>(draw);
        const AIPromptMode mode = anyCase<AIPromptMode>(draw);
        // Required and optional inputs are drawn independently from the same list, so an input can
        // appear twice or in both.
        QStringList required;
        QStringList optional;
        const int requiredCount = draw.between(2, 5);
        for (int r = 0; r < requiredCount; ++r)
            required.append(text(draw.pick(promptInputs)));
        const int optionalCount = draw.between(0, 4);
        for (int o = 0; o < optionalCount; ++o)
            optional.append(text(draw.pick(promptInputs)));
        // One to four paragraphs that differ only in the number at the end, so templates vary in
        // length.
        const int paragraphs = draw.between(1, 4);
        QStringList instructions;
        for (int p = 0; p < paragraphs; ++p)
            instructions.append(QStringLiteral("Keep the customer's wording exactly, list every cut layer with its "
                                               "colour and material, and note what to check on the proof (%1).")
                                    .arg(p + 1));
        const bool favorite = draw.chance(20);
        const bool archived = draw.chance(10);
        const QDateTime created = moment(customersFrom + std::int64_t(draw.between(0, 1000)) * msPerDay);
        store.insert(std::make_unique<AIPromptTemplate>(
            id, QStringLiteral("%1 %2 %3").arg(subject, aim).arg(i + 1), category,
            QStringLiteral("Plan a %1 from the brief to the cut files.").arg(subject.toLower()),
            instructions.join(QStringLiteral("\n\n")),
            QStringLiteral("Return a layer list, a materials list and proof wording."), required, optional, mode,
            favorite, archived, created, created));
    }
}

// Taken by position, not drawn: the names are used once each from the front, and the length of
// this list caps the number of retailers both in addShopping and in holds().
constexpr std::array<const char*, 12> retailerNames{
    "Michaels", "JOANN", "Hobby Lobby", "Amazon", "Walmart", "Target", "Expressions Vinyl", "Craft Blanks Co.",
    "Siser Direct", "Cricut Shop", "Oracal Direct", "Makerflo"};
constexpr std::array<const char*, 12> retailBrands{
    "Cricut", "Oracal", "Siser", "Avery", "3M", "Neenah", "Silhouette", "Pro Craft", "Professional Series",
    "StarCraft", "Expressions", "HTVRONT"};
// Five entries, because someOf takes an array of exactly that length.
constexpr std::array<const char*, 5> machineNames{
    "Cricut Maker 4", "Cricut Explore 3", "Cricut Joy Xtra", "Silhouette Cameo 5", "Brother ScanNCut SDX"};
constexpr std::array<const char*, 8> surfaceNames{
    "Wood", "Painted board", "Glass", "Metal", "Walls", "Ceramic", "Cotton fabric", "Plastic"};
constexpr std::array<const char*, 4> blades{"Fine-Point Blade", "Deep-Point Blade", "Premium Fine-Point", "Rotary Blade"};
constexpr std::array<const char*, 4> durabilities{
    "Indoor use, up to 3 years.", "Outdoor rated for customer-facing signs.", "Wash inside out, cold water.", ""};
// Kept as text and parsed for each product that needs one. An entry must be a number that
// fromCanonicalText accepts, since the result is dereferenced at once.
constexpr std::array<const char*, 5> rollLengths{"12", "24", "60", "120", "180"};

// Everything but the three rarer states, which each get a share of their own.
constexpr std::array<RetailInventoryStatus, 4> usualStatuses{
    RetailInventoryStatus::inStock, RetailInventoryStatus::inStock, RetailInventoryStatus::lowStock,
    RetailInventoryStatus::onlineOnly};

// The catalogue was made for the Monday after the last order.
const std::int64_t catalogueMoment = ordersFrom + std::int64_t(orderDays + 2) * msPerDay + 10 * 3600 * 1000;

// Gives each item a 40 percent chance, in list order and without repeats. About 8 percent of the
// time none is chosen (0.6 to the fifth power), and then one more draw supplies a single item.
// Because only one is added, atLeast should be 0 or 1.
QStringList someOf(Draw& draw, const std::array<const char*, 5>& items, int atLeast)
{
    QStringList result;
    for (const char* item : items) {
        if (draw.chance(40))
            result.append(text(item));
    }
    if (result.size() < atLeast)
        result.append(text(items[size_t(draw.below(int(items.size())))]));
    return result;
}

// An empty list stands for no restriction. It comes from the first draw in 30 percent of cases,
// and now and then from the loop, when all eight chances fail.
QStringList someSurfaces(Draw& draw)
{
    QStringList result;
    if (draw.chance(30))
        return result; // suits any surface
    for (const char* item : surfaceNames) {
        if (draw.chance(25))
            result.append(text(item));
    }
    return result;
}

// Writes the retailers first, then products that refer to one of them by id and name, and last a
// single preference record. Dates are set around catalogueMoment and not the real time, so the
// same sales are running in every run that takes catalogueNow() as its present.
void addShopping(StoreContext& store, Draw& draw, const Sizes& sizes)
{
    const int retailerCount = std::clamp(sizes.retailers, 0, int(retailerNames.size()));
    std::vector<Retailer*> retailers;
    for (int i = 0; i < retailerCount; ++i) {
        const QUuid id = draw.uuid();
        const QString name = text(retailerNames[size_t(i)]);
        // "Craft Blanks Co." becomes "craft-blanks-co".
        const QString slug = name.toLower().remove(QLatin1Char('.')).replace(QLatin1Char(' '), QLatin1Char('-'));
        const bool affiliate = draw.chance(50);
        const bool hasApi = draw.chance(25);
        const bool feed = draw.chance(40);
        const bool inStore = draw.chance(60);
        const std::int64_t synced = catalogueMoment - std::int64_t(draw.between(0, 40)) * msPerDay;
        retailers.push_back(store.insert(std::make_unique<Retailer>(
            id, name, slug, QString(), QStringLiteral("https://www.%1.example").arg(slug), affiliate,
            affiliate ? QStringLiteral("wendlebrook-%1").arg(i + 20) : QString(), hasApi, feed, true, inStore,
            inStore ? QStringLiteral("https://www.%1.example/stores").arg(slug) : QString(),
            QStringLiteral("Free shipping over $35."), QString(), moment(synced), true)));
    }

    // The index modulo this number chooses the category, so the first categoryCount products cover
    // them all, which catalogueHasEveryCategory relies on.
    const int categoryCount = int(EnumCases<RetailMaterialCategory>::table.size());
    for (int i = 0; i < sizes.retailProducts; ++i) {
        const QUuid id = draw.uuid();
        // Round the categories so that every one is present.
        const RetailMaterialCategory category = EnumCases<RetailMaterialCategory>::table[size_t(i % categoryCount)].first;
        const QString brand = text(draw.pick(retailBrands));
        const QString colour = text(draw.pick(colors));
        const QString categoryText = rawValue(category);
        const bool sheetGoods = category == RetailMaterialCategory::cardstock;
        const bool noSize = category == RetailMaterialCategory::tool || category == RetailMaterialCategory::packaging
            || category == RetailMaterialCategory::other;
        const Decimal width = noSize ? Decimal(0) : Decimal(12);
        // Goods with no size and cardstock skip the roll draw, so the category also decides how
        // far the stream moves.
        const Decimal length = noSize ? Decimal(0)
                                      : (sheetGoods ? Decimal(12)
                                                    : *Decimal::fromCanonicalText(draw.pick(rollLengths)));
        const QStringList machines = someOf(draw, machineNames, 1);
        const QStringList surfaces = someSurfaces(draw);
        const QString blade = text(draw.pick(blades));
        const QString durability = text(draw.pick(durabilities));
        Retailer* retailer = retailers.empty() ? nullptr : retailers[size_t(draw.below(int(retailers.size())))];
        const Decimal regular = draw.money(2, 45);
        std::optional<Decimal> sale;
        std::optional<QDateTime> saleStart;
        std::optional<QDateTime> saleEnd;
        if (draw.chance(20)) {
            // Mostly below the regular price; now and then above it, as owners do type.
            sale = draw.chance(90) ? (regular * Decimal::fromScaled(draw.between(60, 90), 2)).rounded(2, Decimal::RoundingMode::plain)
                                   : regular + draw.money(1, 3);
            // Days from catalogueMoment. A sale starting at -20 and lasting 3 days ended 17 days
            // before it, and one starting at 5 has not begun, so past, running and coming sales
            // can all occur.
            const int startDay = draw.between(-20, 5);
            if (draw.chance(70))
                saleStart = moment(catalogueMoment + std::int64_t(startDay) * msPerDay);
            if (draw.chance(70))
                saleEnd = moment(catalogueMoment + std::int64_t(startDay + draw.between(3, 21)) * msPerDay);
        }
        // Drawn for every product, then replaced in a chain where each test sees only what the one
        // before left: 8 percent, then 4 percent of 92 (3.7), then 3 percent of the remaining 88.3
        // (2.6). In stock is listed twice among the usual statuses, so it gets about half of the
        // rest.
        RetailInventoryStatus status = draw.pick(usualStatuses);
        if (draw.chance(8))
            status = RetailInventoryStatus::outOfStock;
        else if (draw.chance(4))
            status = RetailInventoryStatus::inStoreOnly;
        else if (draw.chance(3))
            status = RetailInventoryStatus::unknown;
        // 64-bit because 30 days are 2,592,000 s, and times 1000 that no longer fits an int.
        const std::int64_t checkedSeconds = draw.between(0, 30 * 86400);
        const QDateTime checked = moment(catalogueMoment - checkedSeconds * 1000);
        const bool demo = draw.chance(15);
        const bool archived = draw.chance(5);
        const bool heatPress = category == RetailMaterialCategory::heatTransferVinyl;
        // At least 31 days back, while the last check is at most 30 days back, so a product is
        // never checked before it was created.
        const QDateTime created = moment(catalogueMoment - std::int64_t(draw.between(31, 400)) * msPerDay);
        const QString sku = QStringLiteral("RP-%1").arg(30000 + i);
        const QString finish = draw.chance(50) ? QStringLiteral("Matte") : QStringLiteral("Glossy");
        const QString rating = draw.chance(50) ? QStringLiteral("Outdoor") : QStringLiteral("Indoor");
        const QString affiliateUrl = draw.chance(30) ? QStringLiteral("https://shop.example/a/%1").arg(sku) : QString();
        store.insert(std::make_unique<RetailProduct>(
            id, sku, QStringLiteral("%1 %2 – %3").arg(brand, categoryText, colour), brand, brand, categoryText,
            category, heatPress ? QStringLiteral("Heat activated") : QStringLiteral("Pressure sensitive"),
            finish, colour, width, length, Decimal(0),
            QStringLiteral("in"), heatPress, machines, blade, QStringLiteral("Vinyl (custom)"), surfaces,
            rating, QStringLiteral("Hand wash"),
            durability, retailer ? std::optional(retailer->id()) : std::nullopt,
            retailer ? retailer->name() : QString(), regular, sale, saleStart, saleEnd,
            QStringLiteral("https://shop.example/p/%1").arg(sku),
            affiliateUrl, QString(), status,
            checked, checked, demo, ShoppingDataSource::adminEntry, archived, false, created, checked));
    }

    // Written even when the other sizes are zero, as holds() expects exactly one.
    const QUuid preferenceId = draw.uuid();
    const QDateTime created = moment(catalogueMoment - 60 * msPerDay);
    store.insert(std::make_unique<ShoppingUserPreference>(
        preferenceId, QStringList{QStringLiteral("Michaels"), QStringLiteral("JOANN")},
        QStringList{QStringLiteral("Oracal"), QStringLiteral("Siser")}, ShoppingQualityLevel::balanced, Decimal(150),
        ShoppingFulfillmentPreference::either, true, false, QStringLiteral("627"), created, created));
}

} // namespace

// The fixed present for code that works on a generated store: 10:00 UTC, three days after the last
// day an order can fall on. Measured against the real time, sales with an end date would sooner or
// later all be over.
QDateTime catalogueNow()
{
    return moment(catalogueMoment);
}

// Multiplies the record counts and rounds, but never below 1, so a count of zero also becomes 1.
// With a factor of 0.001, 20,000 gives 20 and 300 gives 1. Retailers and lines per order stay as
// they are.
Sizes Sizes::scaled(double factor) const
{
    auto times = [factor](int n) { return std::max(1, int(std::lround(n * factor))); };
    Sizes result = *this;
    result.customers = times(customers);
    result.orders = times(orders);
    result.materials = times(materials);
    result.products = times(products);
    result.ideas = times(ideas);
    result.designTemplates = times(designTemplates);
    result.retailProducts = times(retailProducts);
    result.promptTemplates = times(promptTemplates);
    return result;
}

// Writes one store and closes it again on return. Throws StoreError when the path is already taken
// or the save fails. Autosave is off, so the single save at the end is what writes the records.
void generate(const QString& path, const Sizes& sizes, std::uint32_t seed)
{
    if (QFileInfo::exists(path))
        throw StoreError(
            QStringLiteral("“%1” already exists; a synthetic store is only written to a new file.").arg(path));
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    // Shared by all the add functions below. Moving one of the calls, or adding a draw inside one,
    // changes what is generated after that point for the same seed.
    Draw draw(seed);
    std::vector<Product*> products;
    std::vector<Customer*> customers;
    addProducts(*store, draw, sizes.products, products);
    addMaterials(*store, draw, sizes.materials);
    addCustomers(*store, draw, sizes.customers, customers);
    addOrders(*store, draw, sizes, customers, products);
    addDesignTemplates(*store, draw, sizes.designTemplates);
    addIdeas(*store, draw, sizes.ideas);
    addShopping(*store, draw, sizes);
    addPromptTemplates(*store, draw, sizes.promptTemplates);
    if (!store->save())
        throw StoreError(store->lastSaveError());
}

// Every material category once there are enough products for each to have one.
bool catalogueHasEveryCategory(const StoreContext& store, const Sizes& sizes)
{
    // With fewer products than categories some must be missing, so there is nothing to test.
    if (sizes.retailProducts < int(EnumCases<RetailMaterialCategory>::table.size()))
        return true;
    // Raw values are compared as a set: a store kept from before a category was added has the
    // right number of products but one value too few, and is refused.
    QSet<QString> seen;
    for (const RetailProduct* product : store.fetch<RetailProduct>())
        seen.insert(product->materialCategoryRawValue());
    return seen.size() == qsizetype(EnumCases<RetailMaterialCategory>::table.size());
}

// Compares counts, not contents. After a change to the generator that leaves the counts as they
// were, a store kept from before is still accepted, so it has to be deleted by hand to be written
// anew. The records of the template library are not counted.
bool holds(const StoreContext& store, const Sizes& sizes)
{
    return store.count<Customer>() == sizes.customers && store.count<CustomerOrder>() == sizes.orders
        && store.count<OrderLineItem>() == sizes.lineItems() && store.count<Product>() == sizes.products
        && store.count<InventoryMaterial>() == sizes.materials
        && store.count<DesignTemplate>() == sizes.designTemplates && store.count<AIProjectIdea>() == sizes.ideas
        && store.count<Retailer>() == std::clamp(sizes.retailers, 0, int(retailerNames.size()))
        && store.count<RetailProduct>() == sizes.retailProducts && store.count<ShoppingUserPreference>() == 1
        && catalogueHasEveryCategory(store, sizes) && store.count<AIPromptTemplate>() == sizes.promptTemplates;
}

} // namespace SyntheticStore

// generate() has closed its own context, so the store returned here is read back from the saved
// file. Autosave is set on the context, so it has to be turned off again for this one.
std::unique_ptr<StoreContext> SyntheticStore::writeAndOpen(const QString& path, const Sizes& sizes)
{
    generate(path, sizes);
    std::unique_ptr<StoreContext> store = StoreContext::open(path, WendlebrookSchema::models());
    store->setAutosaveEnabled(false);
    return store;
}

// A store for work on the shopping catalogue: retail products and retailers keep their default
// sizes, while customers, orders, products and materials are cut to 10. Returns null when the
// counts do not match, so callers must test the result; a path already taken throws instead.
std::unique_ptr<StoreContext> SyntheticStore::writeCatalogue(const QString& path)
{
    Sizes sizes;
    sizes.customers = 10;
    sizes.orders = 10;
    sizes.products = 10;
    sizes.materials = 10;
    std::printf("Writing the synthetic store (%d retail products, %d retailers)...\n", sizes.retailProducts,
                sizes.retailers);
    std::unique_ptr<StoreContext> store = writeAndOpen(path, sizes);
    store->loadEverything();
    if (!holds(*store, sizes)) {
        std::fprintf(stderr, "The synthetic store does not hold what it was written with.\n");
        return nullptr;
    }
    return store;
}

// Writes a store with the other records cut to a thousandth, then seeds the template library. With
// everyMasterDetailed it goes on to give each master a detailed template, and adds 100 user
// copies, 181 review flags and 50 batch jobs.
std::unique_ptr<StoreContext> SyntheticStore::writeTemplateLibrary(const QString& path, TemplateLibrarySize size)
{
    Sizes sizes = Sizes().scaled(0.001);
    std::unique_ptr<StoreContext> store = writeAndOpen(path, sizes);
    store->loadEverything();
    const QDateTime now = catalogueNow();
    const StudioClock clock = [now] { return now; };
    const TemplateLibrarySeeder seeder(clock, countingUuids(700000));
    seeder.seedIfNeeded(*store, {}, {}, {});
    if (size == TemplateLibrarySize::everyMasterDetailed) {
        const QList<TemplateMasterRecord*> masters = store->fetch<TemplateMasterRecord>();
        // Masters that already have a detailed template from the seeder; they are skipped below so
        // that none gets a second.
        QSet<QString> detailed;
        for (const CraftTemplate* existing : store->fetch<CraftTemplate>())
            detailed.insert(existing->masterTemplateId());
        QList<CraftTemplate*> templates;
        for (const TemplateMasterRecord* master : masters) {
            if (!detailed.contains(master->templateId()))
                templates.append(store->insert(seeder.generateDetailedTemplate(*master)));
        }
        // Read again because the list so far holds only the templates just added, not those the
        // seeder wrote.
        templates = store->fetch<CraftTemplate>();
        const TemplateCustomizationService copies(clock, countingUuids(800000));
        QSet<QString> idsInUse;
        // The remainder goes round the list, so fewer than 100 templates also work, but there must
        // be at least one.
        for (int i = 0; i < 100; ++i) {
            CraftTemplate* copy = store->insert(
                copies.makeUserCopy(*templates.at(i % templates.size()), QStringLiteral("Customized"), idsInUse));
            // The next makeUserCopy call gets this set, so each new id must be added before it.
            idsInUse.insert(copy->templateId());
        }
        // Each flag pairs a master with the next one, going back to the first after the last, so
        // two masters are needed for a pair of different ones. The score runs from 60 to 99 and
        // starts over after 40 flags. The flags lie a minute apart, back to three hours before
        // now.
        for (int i = 0; i < 181; ++i) {
            const TemplateMasterRecord* first = masters.at(i % masters.size());
            const TemplateMasterRecord* second = masters.at((i + 1) % masters.size());
            store->insert(std::make_unique<DuplicateReviewFlag>(
                QUuid::createUuid(), first->templateId(), second->templateId(), 60 + i % 40,
                QStringLiteral("Review recommended"), QStringLiteral("Similar title."), i % 3 == 0,
                now.addSecs(-i * 60)));
        }
        const TemplateBatchGenerationService batches(clock, countingUuids(900000));
        for (int batch = 1; batch <= 50; ++batch)
            store->insert(batches.makeCompletedBatchJob(batch, masters));
    }
    // With autosave off, the records added since the store was opened reach the file here.
    store->save();
    std::printf("Template library: %lld masters, %lld detailed templates, %lld flags, %lld jobs.\n",
                static_cast<long long>(store->count<TemplateMasterRecord>()),
                static_cast<long long>(store->count<CraftTemplate>()),
                static_cast<long long>(store->count<DuplicateReviewFlag>()),
                static_cast<long long>(store->count<TemplateGenerationJob>()));
    return store;
}

// Seeds the template library onto a store of the given sizes, without the extra records that
// writeTemplateLibrary can add. The store comes back open, so a caller that wants to rename the
// file, as KeptBenchStore::open does, must close it first.
std::unique_ptr<StoreContext> SyntheticStore::writeWithTemplateLibrary(const QString& path, const Sizes& sizes)
{
    std::unique_ptr<StoreContext> store = writeAndOpen(path, sizes);
    store->loadEverything();
    const QDateTime now = catalogueNow();
    TemplateLibrarySeeder([now] { return now; }, countingUuids(700000)).seedIfNeeded(*store, {}, {}, {});
    store->save();
    return store;
}
