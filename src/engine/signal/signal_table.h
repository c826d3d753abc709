// SignalTable: reflection over a bus of typed signals, so code that knows signals only by name
// (the network relay, tools, tests) can list them, connect to them, emit them with an Array of
// arguments and see who listens. It reaches the same listeners as the typed signals themselves.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/object/variant_cast.h"
#include "engine/signal/signal.h"

namespace tarvik {

/// One declared signal: its name and its argument types in order.
struct SignalInfo {
    std::string name;
    int arg_count = 0;
    std::vector<VariantType> arg_types;  ///< NIL for an argument of any type
};

class SignalTable {
public:
    using Listener = std::function<void(const Array& args)>;

    SignalTable() = default;
    SignalTable(const SignalTable&) = delete;
    SignalTable& operator=(const SignalTable&) = delete;

    /// Makes `signal` reachable as `name`. The signal must outlive the table (a bus declares its
    /// own members). A name declared twice keeps its first signal.
    template <class... A>
    void declare(std::string name, Signal<A...>& signal) {
        SignalInfo info{
            std::move(name), static_cast<int>(sizeof...(A)), {variant_cast_t<A>::type...}};
        _add(std::move(info), std::make_unique<Binding<A...>>(signal));
    }

    /// Every declared signal, in declaration order.
    const std::vector<SignalInfo>& signals() const { return _infos; }
    bool has_signal(std::string_view name) const { return find(name) != nullptr; }
    const SignalInfo* find(std::string_view name) const;

    /// Connects a listener that receives the arguments as an Array; with an owner the connection
    /// ends when the owner is freed. Returns 0 (with an error line) for an unknown name.
    ConnectionId connect(std::string_view name, Listener listener, const Object* owner = nullptr);
    /// Ends a connection made by name or directly on the typed signal.
    bool disconnect(std::string_view name, ConnectionId id);
    /// Emits the signal with each argument converted to its declared type. Fails with an error
    /// line for an unknown name, a wrong argument count, or an object argument that names no live
    /// object of the declared class (listeners never receive such a dangling node as null).
    bool emit(std::string_view name, const Array& args);
    /// The live connections of the signal in connection order, with their owners.
    std::vector<ListenerInfo> listeners(std::string_view name) const;

private:
    struct BindingBase {
        virtual ~BindingBase() = default;
        virtual ConnectionId connect(Listener listener, const Object* owner) = 0;
        virtual bool disconnect(ConnectionId id) = 0;
        /// Emits; returns -1, or the index of an object argument that did not resolve.
        virtual int emit(const Array& args) = 0;
        virtual std::vector<ListenerInfo> listeners() const = 0;
    };

    template <class... A>
    struct Binding final : BindingBase {
        explicit Binding(Signal<A...>& s) : signal(s) {}

        ConnectionId connect(Listener listener, const Object* owner) override {
            return signal.connect(
                [listener = std::move(listener)](A... a) { listener(Array{to_variant(a)...}); },
                owner);
        }
        bool disconnect(ConnectionId id) override { return signal.disconnect(id); }
        int emit(const Array& args) override {
            return emit_at(args, std::index_sequence_for<A...>{});
        }
        std::vector<ListenerInfo> listeners() const override { return signal.listeners(); }

        template <size_t... I>
        int emit_at([[maybe_unused]] const Array& args, std::index_sequence<I...>) {
            [[maybe_unused]] std::tuple<std::remove_cvref_t<A>...> values{
                from_variant<A>(args[I])...};
            const bool resolved[] = {resolves(args[I], std::get<I>(values))..., true};
            for (size_t i = 0; i < sizeof...(A); ++i) {
                if (!resolved[i]) return static_cast<int>(i);
            }
            signal.emit(std::get<I>(values)...);
            return -1;
        }

        Signal<A...>& signal;
    };

    /// An object argument given as a handle must still name an object of the declared class.
    template <class T>
    static bool resolves(const Variant& given, const T& converted) {
        if constexpr (std::is_pointer_v<T>) {
            return converted != nullptr || given.is_nil();
        } else {
            return true;
        }
    }

    void _add(SignalInfo info, std::unique_ptr<BindingBase> binding);
    BindingBase* _binding(std::string_view name, const char* operation) const;

    std::vector<SignalInfo> _infos;
    std::vector<std::unique_ptr<BindingBase>> _bindings;  // parallel to _infos
    std::map<std::string, size_t, std::less<>> _index;
};

}  // namespace tarvik
