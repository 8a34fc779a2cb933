#include "core/files.h"
#include "net_fixture.h"

namespace quarn::testing_online {
namespace {

class NetTwoClientsTest : public NetTest {
 protected:
  // Waits until the client has received one more message of the type than `before` counted.
  bool next_of_type(const Net& net, const std::string& type, std::size_t before) {
    return step_until([&] { return inbox(net).of_type(type).size() > before; });
  }
};

TEST_F(NetTwoClientsTest, AccountsByPasswordByEmailCodeAndBinding) {
  // A new name makes an account; the same name and password log in to it again.
  Net& ann = client("ann");
  const ApiResult made = await(ann.enter("ann", "secret1"));
  ASSERT_TRUE(made.ok) << made.error;
  EXPECT_TRUE(json_bool_or(*made.data, "created", false));
  EXPECT_TRUE(ann.logged_in);
  const std::int64_t ann_id = ann.user.id();

  // An e-mail code logs in a second player, making the account.
  Net& eve = client("eve");
  const ApiResult sent = await(eve.email_code_send("eve@example.cn"));
  ASSERT_TRUE(sent.ok) << sent.error;
  const Json& verification = (*sent.data)["verification"];
  EXPECT_TRUE(json_bool_or(verification, "sent", false));
  EXPECT_EQ(verification["target_masked"], "e***@example.cn");
  EXPECT_FALSE(await(eve.email_code_verify("eve@example.cn", "not-it")).ok);
  const ApiResult verified = await(eve.email_code_verify("eve@example.cn", verification["dev_code"].get<std::string>()));
  ASSERT_TRUE(verified.ok) << verified.error;
  EXPECT_TRUE(json_bool_or(*verified.data, "created", false));
  EXPECT_TRUE(eve.logged_in);
  EXPECT_TRUE(eve.user.email_verified());

  // The first player binds an address, logs out, and the address's code brings back the same account.
  const ApiResult bind = await(ann.send_code("email", "ann@example.cn"));
  ASSERT_TRUE(bind.ok) << bind.error;
  const int changes = inbox(ann).session_changes;
  const ApiResult bound = await(ann.verify_code("email", "ann@example.cn", (*bind.data)["verification"]["dev_code"].get<std::string>()));
  ASSERT_TRUE(bound.ok) << bound.error;
  EXPECT_TRUE(ann.user.email_verified());
  EXPECT_EQ(ann.user.email(), "ann@example.cn");
  EXPECT_EQ(inbox(ann).session_changes, changes + 1);
  await(ann.logout());
  EXPECT_FALSE(ann.logged_in);
  const ApiResult code = await(ann.email_code_send("ann@example.cn"));
  const ApiResult back = await(ann.email_code_verify("ann@example.cn", (*code.data)["verification"]["dev_code"].get<std::string>()));
  ASSERT_TRUE(back.ok) << back.error;
  EXPECT_FALSE(json_bool_or(*back.data, "created", true));
  EXPECT_EQ(ann.user.id(), ann_id);

  // And by name and password, after another logout.
  await(ann.logout());
  const ApiResult again = await(ann.enter("ann", "secret1"));
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_FALSE(json_bool_or(*again.data, "created", true));
  EXPECT_EQ(ann.user.id(), ann_id);
  EXPECT_TRUE(step_until([&] { return ann.is_connected_ws(); }));
}

TEST_F(NetTwoClientsTest, FriendsSeePresenceAndChatArrives) {
  Net& ann = logged_in("ann");
  Net& bob = logged_in("bob");
  const std::int64_t ann_id = ann.user.id();
  const std::int64_t bob_id = bob.user.id();
  const std::string ann_uid = ann.user.uid();
  const std::string bob_uid = bob.user.uid();
  ASSERT_TRUE(await(ann.friend_request(bob_uid)).ok);
  const ApiResult friends = await(bob.get_friends());
  ASSERT_TRUE(friends.ok);
  ASSERT_EQ((*friends.data)["incoming"].size(), 1u);
  ASSERT_TRUE(await(bob.friend_respond((*friends.data)["incoming"][0]["id"].get<std::int64_t>(), true)).ok);
  ASSERT_TRUE(step_until([&] { return ann.is_friend_online(bob_id) && bob.is_friend_online(ann_id); }));

  // Bob leaves: Ann sees him go; he comes back: his "ready" lists her, and she sees him come.
  await(bob.logout());
  ASSERT_TRUE(step_until([&] { return !ann.is_friend_online(bob_id) && ann.online_friends.empty(); }));
  const std::size_t readies = inbox(bob).of_type("ready").size();
  ASSERT_TRUE(await(bob.enter("bob", "secret1")).ok);
  ASSERT_TRUE(next_of_type(bob, "ready", readies));
  EXPECT_EQ(bob.online_friends, std::vector<std::int64_t>{ann_id});
  ASSERT_TRUE(step_until([&] { return ann.is_friend_online(bob_id); }));
  EXPECT_EQ(ann.online_friends.size(), 1u);

  // World chat reaches everyone, the sender too; a direct message reaches its addressee, and the
  // sender hears it was sent.
  ann.ws_send({{"t", "chat:send"}, {"body", "  大家好  "}});
  ASSERT_TRUE(next_of_type(bob, "chat:new", 0));
  ASSERT_TRUE(next_of_type(ann, "chat:new", 0));
  const Json world = inbox(bob).of_type("chat:new")[0];
  EXPECT_EQ(world["channel"], "world");
  EXPECT_EQ(world["msg"]["body"], "大家好");
  EXPECT_EQ(world["msg"]["from"]["uid"], ann_uid);
  bob.ws_send({{"t", "chat:send"}, {"body", "悄悄话"}, {"to", ann_uid}});
  ASSERT_TRUE(next_of_type(ann, "chat:new", 1));
  ASSERT_TRUE(next_of_type(bob, "chat:sent", 0));
  EXPECT_NE(inbox(ann).of_type("chat:new")[1]["channel"], "world");
  EXPECT_EQ(inbox(bob).of_type("chat:sent")[0]["to"], ann_uid);

  // Both are kept in the histories.
  const ApiResult history = await(ann.chat_world());
  ASSERT_EQ((*history.data)["messages"].size(), 1u);
  const ApiResult direct = await(ann.chat_dm(bob_uid));
  ASSERT_EQ((*direct.data)["messages"].size(), 1u);
  EXPECT_EQ((*direct.data)["messages"][0]["body"], "悄悄话");

  // An invitation reaches a player who is offline when he next comes in.
  await(bob.logout());
  ASSERT_TRUE(step_until([&] { return !ann.is_friend_online(bob_id); }));
  ann.ws_send({{"t", "invite:send"}, {"to", bob_uid}, {"code", "R2D2"}});
  ASSERT_TRUE(next_of_type(ann, "invite_sent", 0));
  EXPECT_FALSE(json_bool_or(inbox(ann).of_type("invite_sent")[0], "online", true));
  ASSERT_TRUE(await(bob.enter("bob", "secret1")).ok);
  ASSERT_TRUE(step_until([&] { return !bob.pending_invites.empty(); }));
  EXPECT_EQ(bob.pending_invites[0]["code"], "R2D2");
}

}  // namespace
}  // namespace quarn::testing_online
