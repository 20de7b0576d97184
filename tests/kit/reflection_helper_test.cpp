// Types, scene components and members found by name through the registry.
#include "kit/reflection_helper.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "kit/reflected_type_builder.h"
#include "kit/reflection_helper_extension.h"
#include "kit/reflection_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

using WexaKit::InvalidCastError;
using WexaKit::MissingMemberError;
using WexaKit::ReflectedType;
using WexaKit::ReflectedTypeBuilder;
using WexaKit::ReflectionHelper;
using WexaKit::ReflectionHelperExtension;
using WexaKit::ReflectionRegistry;

namespace gameplay {
// Builds a small set of sample types, registers them with the shared reflection registry and then
// finds, reads, writes and calls their members by name. The fixture clears and refills the
// registry for every test, and the order of registration matters: it decides which of two equal
// names wins, and a base has to come before its derived types. The long tables run each row on new
// subject objects and turn its result, or the expected exception, into text for one comparison.
// This class is the main subject and offers each kind of member the registry knows.
class Turret : public Behaviour<Turret> {
 public:
  int power = 3;
  std::string label = "turret";
  Turret* target = nullptr;
  std::optional<int> bonus;
  int level() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  int shots() const { return 12; }
  static inline int built = 2;
  static inline const std::string kind = "cannon";
  static inline Turret* last = nullptr;
  static int Capacity() { return capacity_; }
  static void SetCapacity(int capacity) { capacity_ = capacity; }
  // Tests write these three through reflection, and statics outlive a test, so they are put back
  // by hand. kind is const and cannot change.
  static void ResetStatics() {
    built = 2;
    last = nullptr;
    capacity_ = 5;
  }

  // Registered from inside, where the private method's address may be taken.
  static void Reflect(ReflectionRegistry& registry) {
    // The flag at the end of the chain marks Secret as not public, which shows later as isPublic
    // being false. shots is given no setter and so becomes a read-only property.
    ReflectedTypeBuilder<Turret>(registry, "Cannonfall", "Gameplay.Turret")
        .Field("power", &Turret::power)
        .Field("label", &Turret::label)
        .Field("target", &Turret::target)
        .Field("bonus", &Turret::bonus)
        .Property("level", &Turret::level, &Turret::SetLevel)
        .Property("shots", &Turret::shots)
        .StaticField("built", &Turret::built)
        .StaticField("kind", &Turret::kind)
        .StaticField("last", &Turret::last)
        .StaticProperty("capacity", &Turret::Capacity, &Turret::SetCapacity)
        .StaticMethod("Secret", &Turret::Secret, false);
  }

 private:
  // Doubles its argument, so a call with 3 gives a result that proves the argument arrived.
  static int Secret(int x) { return x * 2; }
  int level_ = 1;
  static inline int capacity_ = 5;
};
}  // namespace gameplay

namespace tools {
// Shares its simple name with the gameplay class but sits in another group, which makes a lookup
// by simple name ambiguous.
class Turret {};
class Radar : public Behaviour<Radar> {};
}  // namespace tools

namespace {

class BaseUnit {
 public:
  virtual ~BaseUnit() = default;
  int hp = 10;
  static int Spawn() { return 1; }
};
// BaseUnit sits after Crew, so reaching its members moves the pointer.
struct Crew {
  virtual ~Crew() = default;
  int crew = 3;
};
// BaseUnit is the second base, so a BaseUnit pointer to a tank differs from the tank's own
// address. Reading hp through a plain reinterpretation of the address would land in Crew. Crew
// itself is not registered.
class Tank : public Crew, public BaseUnit {
 public:
  int armor = 4;
};
struct Plain {
  double weight = 2.5;
};

class ReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReflectionRegistry& registry = ReflectionRegistry::Shared();
    // The shared registry is process-wide, so types left from elsewhere are dropped before these
    // are added.
    registry.Clear();
    gameplay::Turret::ResetStatics();
    gameplay::Turret::Reflect(registry);
    ReflectedTypeBuilder<BaseUnit>(registry, "Cannonfall", "Units.BaseUnit")
        .Field("hp", &BaseUnit::hp)
        .StaticMethod("Spawn", &BaseUnit::Spawn);
    // BaseUnit is registered just above because Base looks it up at once and throws if it is
    // unknown.
    ReflectedTypeBuilder<Tank>(registry, "Cannonfall", "Units.Tank")
        .Base<BaseUnit>()
        .Field("armor", &Tank::armor);
    ReflectedTypeBuilder<Plain>(registry, "Cannonfall", "Plain").Field("weight", &Plain::weight);
    // Registered after the gameplay class, so the Cannonfall group is listed first and its Turret
    // wins the lookup by name.
    ReflectedTypeBuilder<tools::Turret>(registry, "Tools", "Tools.Turret");
    ReflectedTypeBuilder<tools::Radar>(registry, "Tools");  // names taken from C++
  }
  void TearDown() override { ReflectionRegistry::Shared().Clear(); }
};

TEST_F(ReflectionTest, FindClassMatchesTheExactSimpleNameInTheFirstGroupListed) {
  struct Case {
    std::string name;
    std::string found;  // "full name @ group", or "none"
  };
  // Only the simple name counts, letter for letter: the full name "Gameplay.Turret" and the
  // lower-case "turret" both find nothing. The Radar row shows the name derived from C++, with its
  // namespace as the prefix.
  const std::vector<Case> cases = {
      {"Turret", "Gameplay.Turret@Cannonfall"},  // also in Tools, which was listed later
      {"Gameplay.Turret", "none"},
      {"turret", "none"},
      {"Radar", "tools.Radar@Tools"},
      {"Tank", "Units.Tank@Cannonfall"},
      {"", "none"},
      {"Missile", "none"},
  };
  for (const Case& c : cases) {
    const ReflectedType* type = ReflectionHelper::FindClass(c.name);
    EXPECT_EQ(type ? type->FullName() + "@" + type->group : "none", c.found) << c.name;
  }
}

TEST_F(ReflectionTest, FindClassObjectsSeeOnlyActiveComponentsOfAKnownType) {
  World world;
  EXPECT_EQ(ReflectionHelper::FindClassObject("Turret"), nullptr);
  // A registered component type with no instances gives an empty list. An unregistered name gives
  // no list at all, as the last line of this test shows.
  EXPECT_EQ(ReflectionHelper::FindClassObjects("Turret"), std::vector<Component*>{});

  GameObject* hidden = GameObject::Create("hidden");
  // The component is attached to an object that is already inactive, so it exists but must not be
  // found.
  hidden->SetActive(false);
  hidden->AddComponent<gameplay::Turret>();
  // A template is no active scene object either, so with both in place the lookup still answers
  // null.
  GameObject::CreateTemplate("template")->AddComponent<gameplay::Turret>();
  EXPECT_EQ(ReflectionHelper::FindClassObject("Turret"), nullptr);

  auto* first = GameObject::Create("a")->AddComponent<gameplay::Turret>();
  auto* second = GameObject::Create("b")->AddComponent<gameplay::Turret>();
  GameObject::Create("radar")->AddComponent<tools::Radar>();
  EXPECT_EQ(ReflectionHelper::FindClassObject("Turret"), first);
  // Results come in the order the objects were created, and the radar is left out because its type
  // differs.
  EXPECT_EQ(ReflectionHelper::FindClassObjects("Turret"), (std::vector<Component*>{first, second}));

  EXPECT_EQ(ReflectionHelper::FindClassObject("Plain"), nullptr);  // not a component
  EXPECT_EQ(ReflectionHelper::FindClassObjects("Plain"), std::vector<Component*>{});
  EXPECT_EQ(ReflectionHelper::FindClassObject("Missile"), nullptr);
  EXPECT_EQ(ReflectionHelper::FindClassObjects("Missile"), std::nullopt);
}

// Fresh objects for every row; the statics are reset too.
struct Subjects {
  // Each table row builds one of these, so a value written to a static in one row is gone before
  // the next reads it.
  Subjects() { gameplay::Turret::ResetStatics(); }
  gameplay::Turret turret;
  Tank tank;
  Plain plain;
  // Hides the tank behind its base, so finding armor depends on the registry looking at the
  // run-time type.
  BaseUnit& tankAsBase() { return tank; }
};

template <class T>
std::string Show(const std::optional<T>& value) {
  if (!value) return "none";
  // An address changes from run to run and cannot stand in a table, so a pointer is shown only as
  // "set". The branch is chosen at compile time.
  if constexpr (std::is_pointer_v<T>) {
    return "set";
  } else {
    std::ostringstream text;
    text << *value;
    return text.str();
  }
}

// Only the two reflection errors become text. Another exception passes through and fails the test
// instead of being compared.
std::string Outcome(const std::function<std::string()>& act) {
  try {
    return act();
  } catch (const InvalidCastError&) {
    return "InvalidCastError";
  } catch (const MissingMemberError&) {
    return "MissingMemberError";
  }
}

using X = ReflectionHelperExtension;

// The table separates three results: a value, none for a null pointer or an empty optional, and an
// exception for a wrong type or a missing member.
TEST_F(ReflectionTest, GettersReturnNoneTheValueOrFail) {
  struct Case {
    const char* what;
    std::function<std::string(Subjects&)> read;
    std::string expected;
  };
  // Types must match exactly: power is an int, and asking for a long raises InvalidCastError
  // instead of widening 3. Fields and properties are also separate, so level cannot be read as a
  // field nor power as a property.
  const std::vector<Case> cases = {
      {"int field", [](Subjects& s) { return Show(X::GetFieldValue<int>(s.turret, "power")); }, "3"},
      {"int field as long", [](Subjects& s) { return Show(X::GetFieldValue<long>(s.turret, "power")); },
       "InvalidCastError"},
      {"text field", [](Subjects& s) { return Show(X::GetFieldValue<std::string>(s.turret, "label")); },
       "turret"},
      {"null pointer",
       [](Subjects& s) { return Show(X::GetFieldValue<gameplay::Turret*>(s.turret, "target")); }, "none"},
      {"empty optional", [](Subjects& s) { return Show(X::GetFieldValue<int>(s.turret, "bonus")); }, "none"},
      {"name differs in case", [](Subjects& s) { return Show(X::GetFieldValue<int>(s.turret, "Power")); },
       "MissingMemberError"},
      {"property read as field", [](Subjects& s) { return Show(X::GetFieldValue<int>(s.turret, "level")); },
       "MissingMemberError"},
      {"property", [](Subjects& s) { return Show(X::GetPropertyValue<int>(s.turret, "level")); }, "1"},
      {"field read as property",
       [](Subjects& s) { return Show(X::GetPropertyValue<int>(s.turret, "power")); }, "MissingMemberError"},
      {"field of the base type", [](Subjects& s) { return Show(X::GetFieldValue<int>(s.tank, "hp")); }, "10"},
      {"run-time type behind a base reference",
       [](Subjects& s) { return Show(X::GetFieldValue<int>(s.tankAsBase(), "armor")); }, "4"},
      {"plain struct", [](Subjects& s) { return Show(X::GetFieldValue<double>(s.plain, "weight")); }, "2.5"},
      {"unregistered type", [](Subjects&) { return Show(X::GetFieldValue<int>(std::string("x"), "size")); },
       "MissingMemberError"},
      {"static field", [](Subjects& s) { return Show(X::GetStaticFieldValue<int>(s.turret, "built")); }, "2"},
      {"static field as text",
       [](Subjects& s) { return Show(X::GetStaticFieldValue<std::string>(s.turret, "built")); },
       "InvalidCastError"},
      {"static null pointer",
       [](Subjects& s) { return Show(X::GetStaticFieldValue<gameplay::Turret*>(s.turret, "last")); }, "none"},
      {"missing static field",
       [](Subjects& s) { return Show(X::GetStaticFieldValue<int>(s.turret, "spent")); },
       "MissingMemberError"},
      {"static property",
       [](Subjects& s) { return Show(X::GetStaticPropertyValue<int>(s.turret, "capacity")); }, "5"},
      {"static field by type",
       [](Subjects&) {
         // The same static is reached here from a type found by name, with no object needed. The
         // last row passes a null type, which counts as a missing member.
         return Show(
             ReflectionHelper::GetStaticFieldValue<int>(ReflectionHelper::FindClass("Turret"), "built"));
       },
       "2"},
      {"static property by type",
       [](Subjects&) {
         return Show(
             ReflectionHelper::GetStaticPropValue<int>(ReflectionHelper::FindClass("Turret"), "capacity"));
       },
       "5"},
      {"static field of no type",
       [](Subjects&) { return Show(ReflectionHelper::GetStaticFieldValue<int>(nullptr, "built")); },
       "MissingMemberError"},
  };
  for (const Case& c : cases) {
    Subjects subjects;
    EXPECT_EQ(Outcome([&] { return c.read(subjects); }), c.expected) << c.what;
  }
}

// Instance members and statics differ on a missing name: the instance setters throw, while the
// static setters do nothing.
TEST_F(ReflectionTest, SettersStoreFailOrQuietlySkipMissingStatics) {
  struct Case {
    const char* what;
    std::function<std::string(Subjects&)> writeAndRead;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"int field",
       [](Subjects& s) {
         // The value is read back from the C++ member and not through reflection, so a getter that
         // agreed with a broken setter could not hide the mistake.
         X::SetFieldValue(s.turret, "power", 9);
         return std::to_string(s.turret.power);
       },
       "9"},
      {"int field given a long",
       [](Subjects& s) {
         // 9L would fit in an int, but a value of another arithmetic type is refused and not
         // narrowed.
         X::SetFieldValue(s.turret, "power", 9L);
         return std::to_string(s.turret.power);
       },
       "InvalidCastError"},
      {"text field given a literal",
       [](Subjects& s) {
         // A string literal is accepted for a std::string field, a conversion that the numeric
         // rows do not get.
         X::SetFieldValue(s.turret, "label", "aimed");
         return s.turret.label;
       },
       "aimed"},
      {"pointer field given none",
       [](Subjects& s) {
         // The pointer is set first because it starts as null, and a setter that did nothing would
         // otherwise pass.
         s.turret.target = &s.turret;
         X::SetFieldValue(s.turret, "target", nullptr);
         return Show(X::GetFieldValue<gameplay::Turret*>(s.turret, "target"));
       },
       "none"},
      {"optional field given a value",
       [](Subjects& s) {
         // A plain int goes into the optional field and leaves it engaged, so callers need not
         // wrap the value.
         X::SetFieldValue(s.turret, "bonus", 4);
         return Show(s.turret.bonus);
       },
       "4"},
      {"missing field",
       [](Subjects& s) {
         // The text after the call is reached only if the setter does not throw, so "stored" in
         // the result would mean the missing name was accepted.
         X::SetFieldValue(s.turret, "spent", 1);
         return std::string("stored");
       },
       "MissingMemberError"},
      {"property",
       [](Subjects& s) {
         X::SetPropertyValue(s.turret, "level", 7);
         return std::to_string(s.turret.level());
       },
       "7"},
      {"read-only property",
       [](Subjects& s) {
         X::SetPropertyValue(s.turret, "shots", 1);
         return std::string("stored");
       },
       "MissingMemberError"},
      {"field of the run-time type",
       [](Subjects& s) {
         // The write starts from a BaseUnit reference and is checked on the tank itself, so it has
         // to find the start of the full object before reaching armor.
         X::SetFieldValue(s.tankAsBase(), "armor", 6);
         return std::to_string(s.tank.armor);
       },
       "6"},
      {"field of the base type",
       [](Subjects& s) {
         // The opposite direction: the member belongs to the second base, so the pointer has to
         // move from the tank to its BaseUnit part.
         X::SetFieldValue(s.tank, "hp", 11);
         return std::to_string(s.tank.hp);
       },
       "11"},
      {"static field",
       [](Subjects& s) {
         X::SetStaticFieldValue(s.turret, "built", 8);
         return std::to_string(gameplay::Turret::built);
       },
       "8"},
      {"missing static field",
       [](Subjects& s) {
         // Reaching the return shows that no exception was raised for the unknown name.
         X::SetStaticFieldValue(s.turret, "spent", 8);
         return std::string("nothing");
       },
       "nothing"},
      {"constant static field",
       [](Subjects& s) {
         // Writing a constant is ignored as well: the value has the right type, yet "cannon" is
         // still there afterwards.
         X::SetStaticFieldValue(s.turret, "kind", std::string("mortar"));
         return gameplay::Turret::kind;
       },
       "cannon"},
      {"static property",
       [](Subjects& s) {
         X::SetStaticPropertyValue(s.turret, "capacity", 6);
         return std::to_string(gameplay::Turret::Capacity());
       },
       "6"},
      {"missing static property",
       [](Subjects& s) {
         X::SetStaticPropertyValue(s.turret, "spent", 6);
         return std::string("nothing");
       },
       "nothing"},
  };
  for (const Case& c : cases) {
    Subjects subjects;
    EXPECT_EQ(Outcome([&] { return c.writeAndRead(subjects); }), c.expected) << c.what;
  }
}

// Lookup answers null for an unknown method, while calling a method that was found raises an error
// if its arguments do not fit.
TEST_F(ReflectionTest, StaticMethodsAreFoundPublicOrNotAlsoOnBaseTypes) {
  const ReflectedType* turret = ReflectionHelper::FindClass("Turret");
  const ReflectedType* tank = ReflectionHelper::FindClass("Tank");

  const ReflectedType::Method* secret = X::GetStaticMethod(turret, "Secret");
  ASSERT_NE(secret, nullptr);
  EXPECT_FALSE(secret->isPublic);
  // The argument travels in a list and the result comes back type-erased, so the caller has to
  // name the exact type: 3 goes in and an int of 6 comes out.
  EXPECT_EQ(std::any_cast<int>(secret->Invoke({3})), 6);
  // A wrong number of arguments and a wrong argument type are told apart by the exception, and the
  // text "3" is not parsed into a number.
  EXPECT_THROW(secret->Invoke({}), std::invalid_argument);
  EXPECT_THROW(secret->Invoke({std::string("3")}), InvalidCastError);

  // Tank registers no Spawn of its own, so the method is reached through the base named at
  // registration.
  const ReflectedType::Method* spawn = X::GetStaticMethod(tank, "Spawn");  // declared by BaseUnit
  ASSERT_NE(spawn, nullptr);
  EXPECT_TRUE(spawn->isPublic);
  EXPECT_EQ(std::any_cast<int>(spawn->Invoke()), 1);

  // The search follows registered bases only, and Turret has none here. A null type answers null
  // as well, so the result of a failed FindClass can be passed straight in.
  EXPECT_EQ(X::GetStaticMethod(turret, "Spawn"), nullptr);
  EXPECT_EQ(X::GetStaticMethod(nullptr, "Spawn"), nullptr);
}

TEST_F(ReflectionTest, ABaseMustBeRegisteredBeforeItsDerivedTypes) {
  struct Loose : BaseUnit {};
  // A separate, empty registry: BaseUnit is known to the shared one, and that must not count here.
  ReflectionRegistry registry;
  // The C++ inheritance is valid, so it compiles, and the missing registration is discovered only
  // when Base runs.
  EXPECT_THROW(ReflectedTypeBuilder<Loose>(registry, "Cannonfall").Base<BaseUnit>(), std::logic_error);
}

}  // namespace
