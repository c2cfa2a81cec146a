#pragma once
// A scene installer that registers the objects its fields point at: each
// field's declared type, with the interfaces named for it, bound to the
// object it holds, single instance, not eager. C++ has no field reflection,
// so a subclass lists its fields in declaration order in DeclareFields.
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/di/Container.h"
#include "engine/di/IInstaller.h"
#include "engine/scene/Component.h"

namespace Gantry {

class BaseServicesInstaller : public Engine::Component, public Engine::IInstaller {
public:
    class FieldList {
    public:
        template <class T, class... Interfaces>
        void Add(T* field) {
            _binders.push_back([field](Engine::Container& container) {
                if (field == nullptr) {
                    throw Engine::ContainerException(std::string("installer field is not set: ") +
                                                     typeid(T).name());
                }
                container.BindInstance<T, Interfaces...>(*field);
            });
        }

    private:
        friend class BaseServicesInstaller;
        std::vector<std::function<void(Engine::Container&)>> _binders;
    };

    void InstallBindings(Engine::Container& container) final {
        FieldList fields;
        DeclareFields(fields);
        for (auto& bind : fields._binders) {
            bind(container);
        }
    }

protected:
    virtual void DeclareFields(FieldList& fields) = 0;
};

}  // namespace Gantry
