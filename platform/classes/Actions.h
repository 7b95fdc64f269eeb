// The base of actions and of the links that tie a client (a control, a menu item) to one: an
// action tells its links when it changes and is executed and updated through them.
#pragma once

#include <vector>

#include "platform/classes/Component.h"

namespace vesk {

class TBasicAction;

class TBasicActionLink : public TObject {
    VESK_CLASS(TBasicActionLink, TObject)
public:
    explicit TBasicActionLink(TObject* AClient) : FClient(AClient) {}
    ~TBasicActionLink() override;
    TBasicAction* GetAction() const { return FAction; }
    virtual void SetAction(TBasicAction* Value);
    TObject* GetClient() const { return FClient; }
    virtual bool Execute(TComponent* Target = nullptr);
    virtual bool Update();
    TNotifyEvent OnChange;

protected:
    friend class TBasicAction;
    virtual void Change();
    TBasicAction* FAction = nullptr;
    TObject* FClient;
};

class TBasicAction : public TComponent {
    VESK_CLASS(TBasicAction, TComponent)
public:
    explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
    ~TBasicAction() override;
    // OnExecute; false when there is none.
    virtual bool Execute();
    // OnUpdate; false when there is none.
    virtual bool Update();
    void RegisterChanges(TBasicActionLink* Link);
    void UnRegisterChanges(TBasicActionLink* Link);
    int GetClientCount() const { return static_cast<int>(FClients.size()); }
    TBasicActionLink* GetClient(int i) const { return FClients.at(static_cast<size_t>(i)); }
    TNotifyEvent OnExecute;
    TNotifyEvent OnUpdate;
    TNotifyEvent OnChange;

protected:
    virtual void Change();
    std::vector<TBasicActionLink*> FClients;
};

}  // namespace vesk
