// The descriptors of the types in core/maths, which lies beneath reflection and so cannot hold them itself.

#include "runtime/core/maths/color.h"
#include "runtime/core/maths/matrix.h"
#include "runtime/core/maths/shapes.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// Two decimals for each number: {1, 2.5} becomes "(1.00, 2.50)".
std::string Show(std::initializer_list<float> numbers) { return fmt::format("({:.2f})", fmt::join(numbers, ", ")); }

// Scripts can tell equal values from identical ones only through this. Either side may be of any type.
template <class T>
void DescribeEquality(Descriptor<T>& type) {
  type.Operator("__eq", [](const T& a, const T& b) { return a == b; });
  // Takes the pairs that the typed overload does not fit, such as a T and a value of another type:
  // they are unequal, not a failed call.
  type.Operator("__eq", [](const Value&, const Value&) { return false; });
}

template <class T>
void DescribeArithmetic(Descriptor<T>& type) {
  // Equality comes along here, so a type that calls this must not call DescribeEquality as well.
  DescribeEquality(type);
  type.Operator("__add", [](T a, T b) { return a + b; });
  type.Operator("__sub", [](T a, T b) { return a - b; });
  type.Operator("__mul", [](T a, float factor) { return a * factor; });
  // Lua hands over the operands in the order they are written, so v * 2 and 2 * v need an overload
  // each. Division has just the one, with the number on the right.
  type.Operator("__mul", [](float factor, T a) { return a * factor; });
  type.Operator("__div", [](T a, float divisor) { return a / divisor; });
  type.Static("Lerp", &T::Lerp);
  type.Static("LerpUnclamped", &T::LerpUnclamped);
}

// Serves Vector2, Vector3 and Vector4, so it may name only what all three have. The types with
// more components add z and w themselves.
template <class T>
void DescribeVector(Descriptor<T>& type) {
  DescribeArithmetic(type);
  type.SavedAndField("x", &T::x);
  type.SavedAndField("y", &T::y);
  // Lua passes the operand of a unary minus twice. The second parameter is there to take the
  // repeat, and is ignored.
  type.Operator("__unm", [](T a, const Value&) { return -a; });
  type.Property("Magnitude", [](T a) { return a.Magnitude(); });
  type.Property("SqrMagnitude", [](T a) { return a.SqrMagnitude(); });
  type.Property("Normalized", [](T a) { return a.Normalized(); });
  type.StaticProperty("Zero", &T::Zero);
  type.StaticProperty("One", &T::One);
  type.Static("Dot", &T::Dot);
  type.Static("Scale", &T::Scale);
  type.Static("Min", &T::Min);
  type.Static("Max", &T::Max);
  type.Static("Distance", &T::Distance);
  type.Static("Angle", &T::Angle);
  type.Static("Approximately", &T::Approximately);
  type.Static("ClampMagnitude", &T::ClampMagnitude);
  type.Static("MoveTowards", &T::MoveTowards);
  type.Static("Project", &T::Project);
  // The velocity is a parameter of the lambda, so a change to it would be lost to the script. It
  // is therefore returned as a second result, after the new position, and the script passes it in
  // again on the next step.
  type.Static("SmoothDamp", [](T current, T target, T velocity, float smoothTime, float maxSpeed, float deltaTime) {
    const T next = T::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
    return std::tuple(next, velocity);
  });
}

// For Vector2 and Vector3. Vector4 has none of these, and calling this for it would not compile
// unless it gained them.
template <class T>
void DescribeDirections(Descriptor<T>& type) {
  type.StaticProperty("Right", &T::Right);
  type.StaticProperty("Left", &T::Left);
  type.StaticProperty("Up", &T::Up);
  type.StaticProperty("Down", &T::Down);
  type.Static("Cross", &T::Cross);
}

// The channels are floats in Color and bytes in Color32; the member pointers carry the difference,
// so one template does for both.
template <class T>
void DescribeChannels(Descriptor<T>& type) {
  type.SavedAndField("r", &T::r);
  type.SavedAndField("g", &T::g);
  type.SavedAndField("b", &T::b);
  type.SavedAndField("a", &T::a);
}

// Both kinds of ray are instances of one template, so the caller supplies the name that scripts
// use. Nothing here is Saved: a ray is for scripts, and templates and JSON find no fields in it.
template <class Vector>
void DescribeRay(Descriptor<BasicRay<Vector>>& type, std::string_view name) {
  using T = BasicRay<Vector>;
  DescribeEquality(type);
  type.Name(name);
  // The word "template" is required because the type of the descriptor depends on Vector; without
  // it the "<" would be read as a comparison.
  type.template Constructor<Vector, Vector>();
  type.Field("Origin", &T::origin);
  // A property and not a plain field: setting it builds the whole ray again from the old origin
  // and the new direction, just as a new ray is built from two vectors.
  type.Property("Direction", [](T ray) { return ray.direction; }, [](T& ray, Vector to) { ray = {ray.origin, to}; });
  type.Method("GetPoint", &T::GetPoint);
}

// One reader serves both colour types. Text that it cannot read gives an empty optional, which
// FromText reports as false, leaving the slot as it was.
std::optional<Color32> ParseColor32(std::string_view text) { return Color::Parse(text); }

}  // namespace

REFLECT(Vector2, type) {
  DescribeVector(type);
  DescribeDirections(type);
  // Defaults fill the last parameters, so Vector2(3) is (3, 0) and a call without arguments gives
  // (0, 0).
  type.Constructor<float, float>(Defaults(0.0f, 0.0f));
  type.Static("Perpendicular", &Vector2::Perpendicular);
  type.Static("SignedAngle", &Vector2::SignedAngle);
  // A third overload beside the two that take a number, so that two Vector2 can be multiplied with
  // "*". Vector3 and Vector4 offer this only as the function Scale.
  type.Operator("__mul", &Vector2::Scale);
  type.Operator("__tostring", [](Vector2 v) { return Show({v.x, v.y}); });
}

REFLECT(Vector3, type) {
  DescribeVector(type);
  DescribeDirections(type);
  type.SavedAndField("z", &Vector3::z);
  type.Constructor<float, float, float>(Defaults(0.0f, 0.0f, 0.0f));
  // One default covers only the last parameter: a Vector2 alone gets a z of 0. A call without
  // arguments fits the constructor above, since this one insists on the Vector2.
  type.Constructor<Vector2, float>(Defaults(0.0f));
  type.Property("Xy", &Vector3::Xy);
  type.StaticProperty("Forward", &Vector3::Forward);
  type.StaticProperty("Back", &Vector3::Back);
  type.Operator("__tostring", [](Vector3 v) { return Show({v.x, v.y, v.z}); });
}

REFLECT(Vector4, type) {
  DescribeVector(type);
  type.SavedAndField("z", &Vector4::z);
  type.SavedAndField("w", &Vector4::w);
  type.Constructor<float, float, float, float>(Defaults(0.0f, 0.0f, 0.0f, 0.0f));
  type.Operator("__tostring", [](Vector4 v) { return Show({v.x, v.y, v.z, v.w}); });
}

// Does not use DescribeArithmetic, whose factors are floats and which needs Lerp. It has its own
// operators in whole numbers, and the factor may stand only on the right.
REFLECT(Vector2Int, type) {
  DescribeEquality(type);
  type.SavedAndField("x", &Vector2Int::x);
  type.SavedAndField("y", &Vector2Int::y);
  type.Factory([](int x, int y) { return Vector2Int{x, y}; }, Defaults(0, 0));
  type.StaticProperty("Zero", &Vector2Int::Zero);
  type.StaticProperty("One", &Vector2Int::One);
  type.Operator("__add", [](Vector2Int a, Vector2Int b) { return a + b; });
  type.Operator("__sub", [](Vector2Int a, Vector2Int b) { return a - b; });
  type.Operator("__mul", [](Vector2Int a, int factor) { return a * factor; });
  type.Operator("__tostring", [](Vector2Int v) { return fmt::format("({}, {})", v.x, v.y); });
}

// Scripts can compare, build, read and show these, but there are no operators for adding or
// scaling them.
REFLECT(Vector3Int, type) {
  DescribeEquality(type);
  type.SavedAndField("x", &Vector3Int::x);
  type.SavedAndField("y", &Vector3Int::y);
  type.SavedAndField("z", &Vector3Int::z);
  type.Factory([](int x, int y, int z) { return Vector3Int{x, y, z}; }, Defaults(0, 0, 0));
  type.Operator("__tostring", [](Vector3Int v) { return fmt::format("({}, {}, {})", v.x, v.y, v.z); });
}

REFLECT(Quaternion, type) {
  DescribeEquality(type);
  type.SavedAndField("x", &Quaternion::x);
  type.SavedAndField("y", &Quaternion::y);
  type.SavedAndField("z", &Quaternion::z);
  type.SavedAndField("w", &Quaternion::w);
  // The default for w is 1 and not 0, so a call without arguments gives (0, 0, 0, 1), the rotation
  // that turns nothing.
  type.Factory([](float x, float y, float z, float w) { return Quaternion{x, y, z, w}; },
               Defaults(0.0f, 0.0f, 0.0f, 1.0f));
  // Setting the angles replaces all four components at once.
  type.Property("EulerAngles", &Quaternion::EulerAngles, [](Quaternion& q, Vector3 to) { q = Quaternion::Euler(to); });
  type.Property("Normalized", &Quaternion::Normalized);
  type.StaticProperty("Identity", &Quaternion::Identity);
  // The address of an overloaded function has no single type, so Overloaded must pick one for each
  // line. Scripts may then give one Vector3 or three numbers under the same name.
  type.Static("Euler", Overloaded<Vector3>(&Quaternion::Euler));
  type.Static("Euler", Overloaded<float, float, float>(&Quaternion::Euler));
  type.Static("AngleAxis", &Quaternion::AngleAxis);
  type.Static("LookRotation", &Quaternion::LookRotation, Defaults(Vector3::Up()));
  type.Static("FromToRotation", &Quaternion::FromToRotation);
  type.Static("Inverse", &Quaternion::Inverse);
  type.Static("Slerp", &Quaternion::Slerp);
  type.Static("Lerp", &Quaternion::Lerp);
  type.Static("Dot", &Quaternion::Dot);
  type.Static("Angle", &Quaternion::Angle);
  // The right operand decides: a second quaternion gives a combined rotation, a Vector3 gives the
  // turned point. In both the quaternion stands on the left.
  type.Operator("__mul", [](Quaternion a, Quaternion b) { return a * b; });
  type.Operator("__mul", [](Quaternion a, Vector3 point) { return a * point; });
  type.Operator("__tostring", [](Quaternion q) { return Show({q.x, q.y, q.z, q.w}); });
}

// No component is exposed or saved and there is no constructor, so scripts start from Identity or
// Trs and combine matrices with "*".
REFLECT(Matrix4, type) {
  DescribeEquality(type);
  type.StaticProperty("Identity", &Matrix4::Identity);
  type.Static("Trs", &Matrix4::Trs);
  type.Property("Inverse", &Matrix4::Inverse);
  type.Method("MultiplyPoint", &Matrix4::MultiplyPoint);
  type.Method("MultiplyVector", &Matrix4::MultiplyVector);
  type.Operator("__mul", [](const Matrix4& a, const Matrix4& b) { return a * b; });
}

REFLECT(Color, type) {
  DescribeArithmetic(type);
  DescribeChannels(type);
  type.FromText<&Color::Parse>();
  type.Constructor<>();
  // Only alpha has a default: Color(1, 0, 0) is opaque red. No arguments at all go to the empty
  // constructor above, while one or two numbers fit neither.
  type.Constructor<float, float, float, float>(Defaults(1.0f));
  // The conversion happens in the return, through the stated result type. Color32 has the opposite
  // direction as a constructor.
  type.Factory([](Color32 bytes) -> Color { return bytes; });
  // Only the first entry spells out its type and the others are made to match, so a new colour
  // must be a function with the same signature.
  for (const auto& [name, color] : {std::pair{"Clear", &Color::Clear},
                                    {"White", &Color::White},
                                    {"Black", &Color::Black},
                                    {"Gray", &Color::Gray},
                                    {"Red", &Color::Red},
                                    {"Green", &Color::Green},
                                    {"Blue", &Color::Blue},
                                    {"Yellow", &Color::Yellow},
                                    {"Cyan", &Color::Cyan},
                                    {"Magenta", &Color::Magenta}}) {
    type.StaticProperty(name, color);
  }
  type.Static("Parse", &Color::Parse);
  type.Property("Grayscale", &Color::Grayscale);
  type.Method("WithAlpha", &Color::WithAlpha);
  type.Method("ToHexRgb", &Color::ToHexRgb);
  type.Method("ToHexRgba", &Color::ToHexRgba);
  // Joins the two overloads with a number that DescribeArithmetic adds; the types of the operands
  // choose among the three.
  type.Operator("__mul", [](Color a, Color b) { return a * b; });
  type.Operator("__tostring", [](Color c) { return "RGBA" + Show({c.r, c.g, c.b, c.a}); });
}

REFLECT(Color32, type) {
  DescribeEquality(type);
  DescribeChannels(type);
  type.FromText<&ParseColor32>();
  // As with Color only alpha may be left out, but here opaque is 255.
  type.Constructor<uint8_t, uint8_t, uint8_t, uint8_t>(Defaults(255));
  type.Constructor<Color>();
  // Channels are bytes and appear as whole numbers: opaque red is "RGBA(255, 0, 0, 255)", where
  // Color shows "RGBA(1.00, 0.00, 0.00, 1.00)".
  type.Operator("__tostring", [](Color32 c) { return fmt::format("RGBA({}, {}, {}, {})", c.r, c.g, c.b, c.a); });
}

REFLECT(Rect, type) {
  DescribeEquality(type);
  type.SavedAndField("x", &Rect::x);
  type.SavedAndField("y", &Rect::y);
  type.SavedAndField("width", &Rect::width);
  type.SavedAndField("height", &Rect::height);
  // Either four numbers or the arguments of FromSize. There are no defaults, so a script cannot
  // make a Rect from nothing.
  type.Factory([](float x, float y, float width, float height) { return Rect{x, y, width, height}; });
  type.Factory(&Rect::FromSize);
  type.Static("FromMinMax", &Rect::FromMinMax);
  // From here to Center the properties have no setter: a script moves or resizes a Rect through x,
  // y, width and height.
  type.Property("XMin", &Rect::XMin);
  type.Property("YMin", &Rect::YMin);
  type.Property("XMax", &Rect::XMax);
  type.Property("YMax", &Rect::YMax);
  type.Property("Position", &Rect::Position);
  type.Property("Size", &Rect::Size);
  type.Property("Min", &Rect::Min);
  type.Property("Max", &Rect::Max);
  type.Property("Center", &Rect::Center);
  type.Method("Contains", &Rect::Contains);
  type.Method("Overlaps", &Rect::Overlaps);
  type.Operator("__tostring", [](Rect r) { return Show({r.x, r.y, r.width, r.height}); });
}

REFLECT(Ray, type) { DescribeRay(type, "Runtime.Ray"); }
REFLECT(Ray2D, type) { DescribeRay(type, "Runtime.Ray2D"); }

REFLECT(Bounds, type) {
  DescribeEquality(type);
  // Saved data uses the lower-case names and scripts the capitalised ones below. Renaming a saved
  // one would change what templates and JSON must contain.
  type.Saved("center", &Bounds::center);
  type.Saved("extents", &Bounds::extents);
  type.Constructor<Vector3, Vector3>(Defaults(Vector3(), Vector3()));
  type.Static("FromMinMax", &Bounds::FromMinMax);
  type.Field("Center", &Bounds::center);
  type.Field("Extents", &Bounds::extents);
  // The extents are half the size: setting (4, 2, 6) stores (2, 1, 3), and the center stays where
  // it is.
  type.Property("Size", &Bounds::Size, [](Bounds& bounds, Vector3 size) { bounds.extents = size / 2; });
  type.Property("Min", &Bounds::Min);
  type.Property("Max", &Bounds::Max);
  // Grows to take in a point or another Bounds, by the type of the argument.
  type.Method("Encapsulate", Overloaded<Vector3>(&Bounds::Encapsulate));
  type.Method("Encapsulate", Overloaded<const Bounds&>(&Bounds::Encapsulate));
  type.Method("Expand", &Bounds::Expand);
  type.Method("ClosestPoint", &Bounds::ClosestPoint);
  type.Method("Contains", &Bounds::Contains);
  type.Method("Intersects", &Bounds::Intersects);
  type.Method("IntersectRay", &Bounds::IntersectRay);
}

// What Lua's own `math` has is not repeated.
REFLECT_STATICS("Runtime.Maths", type) {
  type.Constant("Pi", Maths::Pi);
  type.Constant("Deg2Rad", Maths::Deg2Rad);
  type.Constant("Rad2Deg", Maths::Rad2Deg);
  type.Constant("Infinity", Maths::Infinity);
  type.Constant("Epsilon", Maths::Epsilon);
  // One overload for whole numbers and one for fractions, so that clamping integers need not pass
  // through a double.
  type.Static("Clamp", &Maths::Clamp<int64_t>);
  type.Static("Clamp", &Maths::Clamp<double>);
  type.Static("Clamp01", &Maths::Clamp01);
  type.Static("Sign", &Maths::Sign);
  type.Static("Lerp", &Maths::Lerp);
  type.Static("LerpUnclamped", &Maths::LerpUnclamped);
  type.Static("LerpAngle", &Maths::LerpAngle);
  type.Static("InverseLerp", &Maths::InverseLerp);
  type.Static("SmoothStep", &Maths::SmoothStep);
  type.Static("Approximately", &Maths::Approximately);
  type.Static("Repeat", &Maths::Repeat);
  type.Static("PingPong", &Maths::PingPong);
  type.Static("MoveTowards", &Maths::MoveTowards);
  type.Static("DeltaAngle", &Maths::DeltaAngle);
  // A template has no address until its argument is named. These four take double, which fits the
  // fractions that scripts pass.
  type.Static("Round", &RoundHalfEven<double>);
  type.Static("RoundToInt", &RoundToInt<double>);
  type.Static("FloorToInt", &FloorToInt<double>);
  type.Static("CeilToInt", &CeilToInt<double>);
  // Gives back the new value and then the velocity, as the vectors' version does.
  type.Static("SmoothDamp",
              [](float current, float target, float velocity, float smoothTime, float maxSpeed, float deltaTime) {
                const float next = Maths::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
                return std::tuple(next, velocity);
              });
}

}  // namespace Runtime
