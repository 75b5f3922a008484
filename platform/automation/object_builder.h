// Builds a class's dispatch table from its C++ member functions (included by object.h).
//
//   static const DispatchTable table = DispatchBuilder<clsThing>()
//       .method("Export", 1, &clsThing::Export, Args("strPropsString", ArgName("lIO", "ItemObject"), "strXML"),
//               {Variant(std::int32_t{100})})
//       .method("Names", 2, &clsThing::Names, Args("strPropsString")).returns("TrzRecords")
//       .let("Filter", 3, &clsThing::setFilter)
//       .get("ErrorCount", 4, &clsThing::ErrorCount)
//       .event<std::int32_t, std::int32_t, bool&>("Progress", 1, Args("lCur", "lTotal", "bCancel"))
//       .build();
//
// Arguments are converted as VB converts them for the parameter type; a parameter taken by non-const
// reference is by reference: what the member leaves in it is written back to the caller's argument.
// `defaults` gives the values of trailing optional parameters; a missing argument without one raises 449.
//
// The table is also the class's description: each method names its arguments (the build fails when a
// member's arguments and their names differ in number), and the types, by-reference flags and defaults
// are taken from the very signature and defaults that the call uses, so the description cannot say
// other than what a call reaches.
#pragma once

#include <array>
#include <tuple>
#include <utility>

namespace quillane {

// An argument's name, with its type where the C++ type says less than a caller needs to know (an
// ItemObject value taken as a Long, the class of an object).
struct ArgName {
  constexpr ArgName(const char* name, const char* type = nullptr) : name(name), type(type) {}
  const char* name;
  const char* type;
};

template <std::size_t N>
struct ArgNames {
  std::array<ArgName, N> names;
};

template <class... A>
constexpr ArgNames<sizeof...(A)> Args(A... names) {
  return {{ArgName(names)...}};
}

namespace detail {

template <class P>
const char* typeNameOf() {
  return VariantConvert<std::remove_cvref_t<P>>::kTypeName;
}

template <class R>
std::string resultTypeOf() {
  if constexpr (std::is_void_v<R>)
    return {};
  else
    return typeNameOf<R>();
}

// The parameters of P... under their names, the trailing ones optional with defaults.
template <class... P, std::size_t N>
std::vector<Parameter> describe(const ArgNames<N>& args, const std::vector<Variant>& defaults) {
  static_assert(N == sizeof...(P), "name every argument of the member, in its order");
  std::vector<Parameter> parameters;
  const char* types[] = {typeNameOf<P>()..., nullptr};
  const bool byRef[] = {isByRef<P>..., false};
  const std::size_t firstOptional = N - defaults.size();
  for (std::size_t i = 0; i < N; ++i) {
    Parameter p{args.names[i].name, args.names[i].type ? args.names[i].type : types[i], byRef[i], std::nullopt};
    if (i >= firstOptional) p.defaultValue = defaults[i - firstOptional];
    parameters.push_back(std::move(p));
  }
  return parameters;
}

}  // namespace detail

template <class T>
class DispatchBuilder {
 public:
  // A member whose arguments go unnamed (the components' stand-ins, which no caller reads about).
  template <class R, class... P>
  DispatchBuilder& method(std::string name, DispId id, R (T::*fn)(P...), std::vector<Variant> defaults = {}) {
    return add(std::move(name), id, InvokeKind::Method, bindCall<R, P...>(fn, std::move(defaults)), {});
  }
  template <class R, class... P>
  DispatchBuilder& method(std::string name, DispId id, R (T::*fn)(P...) const, std::vector<Variant> defaults = {}) {
    return add(std::move(name), id, InvokeKind::Method, bindCall<R, P...>(fn, std::move(defaults)), {});
  }
  template <class R, class... P, std::size_t N>
  DispatchBuilder& method(std::string name, DispId id, R (T::*fn)(P...), ArgNames<N> args,
                          std::vector<Variant> defaults = {}) {
    Signature signature = describe<R, P...>(args, defaults);
    return add(std::move(name), id, InvokeKind::Method, bindCall<R, P...>(fn, std::move(defaults)), std::move(signature));
  }
  template <class R, class... P, std::size_t N>
  DispatchBuilder& method(std::string name, DispId id, R (T::*fn)(P...) const, ArgNames<N> args,
                          std::vector<Variant> defaults = {}) {
    Signature signature = describe<R, P...>(args, defaults);
    return add(std::move(name), id, InvokeKind::Method, bindCall<R, P...>(fn, std::move(defaults)), std::move(signature));
  }
  template <class R>
  DispatchBuilder& get(std::string name, DispId id, R (T::*fn)() const) {
    return add(std::move(name), id, InvokeKind::Get, bindCall<R>(fn, {}), describe<R>(Args(), {}));
  }
  template <class R>
  DispatchBuilder& get(std::string name, DispId id, R (T::*fn)()) {
    return add(std::move(name), id, InvokeKind::Get, bindCall<R>(fn, {}), describe<R>(Args(), {}));
  }
  // A property's assigned value is described as its one argument, "value".
  template <class V>
  DispatchBuilder& let(std::string name, DispId id, void (T::*fn)(V)) {
    return add(std::move(name), id, InvokeKind::Let, bindCall<void, V>(fn, {}), describe<void, V>(Args("value"), {}));
  }
  template <class V>
  DispatchBuilder& set(std::string name, DispId id, void (T::*fn)(V)) {
    return add(std::move(name), id, InvokeKind::Set, bindCall<void, V>(fn, {}), describe<void, V>(Args("value"), {}));
  }
  // A member whose arguments do not map onto one C++ signature; describe it with signature().
  DispatchBuilder& raw(std::string name, DispId id, InvokeKind kind, std::function<Variant(T&, Arguments)> fn) {
    return add(
        std::move(name), id, kind,
        [fn = std::move(fn)](AutomationObject& self, Arguments args) { return fn(static_cast<T&>(self), args); }, {});
  }
  // Describes the member added last as taking P... and returning R (a raw member's description).
  template <class R, class... P, std::size_t N>
  DispatchBuilder& signature(ArgNames<N> args, const std::vector<Variant>& defaults = {}) {
    last().signature = describe<R, P...>(args, defaults);
    return *this;
  }
  // Names the automation type of the result of the member added last, where its C++ type says less
  // (a TrzRecords held as a Variant, the class of an object).
  DispatchBuilder& returns(std::string type) {
    last().signature.result = std::move(type);
    return *this;
  }
  // An event of the class, in the order of its event interface: raised with arguments of types A....
  template <class... A, std::size_t N>
  DispatchBuilder& event(std::string name, DispId id, ArgNames<N> args) {
    table_.addEvent(Event{std::move(name), id, detail::describe<A...>(args, {})});
    return *this;
  }

  DispatchTable build() { return std::move(table_); }

 private:
  DispatchBuilder& add(std::string name, DispId id, InvokeKind kind, Invoker invoker, Signature signature) {
    table_.add(Member{std::move(name), id, kind, std::move(invoker), std::move(signature)});
    return *this;
  }
  Member& last() { return table_.lastMember(); }

  template <class R, class... P, std::size_t N>
  static Signature describe(const ArgNames<N>& args, const std::vector<Variant>& defaults) {
    return Signature{detail::describe<P...>(args, defaults), detail::resultTypeOf<R>(), true};
  }

  template <class Base>
  static Base argument(Arguments args, const std::vector<Variant>& defaults, std::size_t index, std::size_t count) {
    if (index < args.size()) return fromVariant<Base>(args[index]);
    std::size_t firstOptional = count - defaults.size();
    if (index < firstOptional) throw vbError(VbError::ArgumentNotOptional);
    return fromVariant<Base>(defaults[index - firstOptional]);
  }

  template <class R, class... P, class Fn>
  static Invoker bindCall(Fn fn, std::vector<Variant> defaults) {
    return [fn, defaults = std::move(defaults)](AutomationObject& self, Arguments args) -> Variant {
      return call<R, P...>(static_cast<T&>(self), fn, args, defaults, std::index_sequence_for<P...>{});
    };
  }

  template <class R, class... P, class Fn, std::size_t... I>
  static Variant call(T& self, Fn fn, Arguments args, const std::vector<Variant>& defaults,
                      std::index_sequence<I...>) {
    constexpr std::size_t count = sizeof...(P);
    if (args.size() > count) throw vbError(VbError::WrongArgumentCount);
    std::tuple<std::remove_cvref_t<P>...> locals{argument<std::remove_cvref_t<P>>(args, defaults, I, count)...};
    // The locals are done with once the member returns: what goes back to the caller is moved there.
    auto writeBack = [&] {
      ((detail::isByRef<P> && I < args.size() ? void(args[I] = toVariant(std::move(std::get<I>(locals)))) : void()),
       ...);
    };
    if constexpr (std::is_void_v<R>) {
      (self.*fn)(std::get<I>(locals)...);
      writeBack();
      return Variant();
    } else {
      std::remove_cvref_t<R> result = (self.*fn)(std::get<I>(locals)...);
      writeBack();
      return toVariant(std::move(result));
    }
  }

  DispatchTable table_;
};

}  // namespace quillane
