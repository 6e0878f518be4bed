#include "base/redaction.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/known_secrets.h"
#include "base/unicode.h"
#include "unit/support/results.h"

namespace tarvel {
namespace {

TEST(Redaction, HidesSecretsAndReducesAddresses) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"a\r\nb", "a  b"},
        {"Set-Cookie: id=1\r\nVary: x", "Set-Cookie: <redacted>  Vary: x"},
        {"Authorization: Bearer a&b, BEARER c", "Authorization: Bearer <redacted>, BEARER <redacted>"},
        {"access_token=a&token=b;x token=", "access_token=<redacted>&token=<redacted>;x token=<redacted>"},
        {"token=密钥\u3000rest", "token=<redacted>\u3000rest"},
        {R"(api_key="sk 1" Bearer 'sk-2' end)", "api_key=<redacted> Bearer <redacted> end"},
        {"Authorization: Bearer Bearer sk-1", "Authorization: Bearer Bearer <redacted>"},
        {"bearer access_token='sk-1'&x", "bearer access_token=<redacted>&x"},
        {R"({"message":"bad api_key=\"sk-1\" given"})", R"({"message":"bad api_key=<redacted> given"})"},
        {R"(api_key="never closed)", "api_key=<redacted>"},
        {"(https://u:p@h:1/a?k=s#f) [http://h/b?k=s]", "(https://h:1/a) [http://h/b]"},
        {"HTTPS://u:p@h/?k=s", "HTTPS://h/"},
        {"http status https://h?k=s http://", "http status <redacted-url> <redacted-url>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(redact_text(text), expected);
        EXPECT_EQ(redact_text(expected), expected);
    }
}

TEST(Redaction, HidesEveryFormThatGatewaysLibrariesAndPeopleWrite) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"access_token": "a1", "API_KEY":"a2" , "Refresh_Token" :  "a\"3", "token":4, "Password":"a5"})",
         R"({"access_token": "<redacted>", "API_KEY":"<redacted>" , "Refresh_Token" :  "<redacted>", "token":<redacted>, "Password":"<redacted>"})"},
        {R"({"client_secret":"a6","Authorization":"Basic a7","auth":{"idToken":["a8"]}})",
         R"({"client_secret":"<redacted>","Authorization":"<redacted>","auth":{"idToken":<redacted>}})"},
        {R"({"error":"{\"api_key\": \"a9\"}"})", R"({"error":"{\"api_key\": \"<redacted>\"}"})"},
        {"Invalid API key sk-proj-Ab3dEf6hIj9kLm2nOp5q, or sk-ant-api03-Xy7zW8vU1tS2rQ3p",
         "Invalid API key <redacted>, or <redacted>"},
        {"id eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2ln-bmF0_dXJl.", "id <redacted>."},
        {"alg none eyJhbGciOiJub25lIn0.eyJzdWIiOiIxIn0.", "alg none <redacted>"},
        {"X-Api-Key: k3y-v4lue api-key:abc123 Authorization: Basic dXNlcjpwYXNz",
         "X-Api-Key: <redacted> api-key:<redacted> Authorization: Basic <redacted>"},
        {"password=hunter2&user=ann passwd: fine", "password=<redacted>&user=ann passwd: fine"},
        {"experimental_bearer_token = \"a10\"", "experimental_bearer_token = \"<redacted>\""},
        {"wss://user:pw@relay.example.com/ws?token=t0k x", "wss://relay.example.com/ws x"},
        {"socks5h://u:p@proxy:1080?auth=x#f, ssh://git@host_1/r.git", "socks5h://proxy:1080, ssh://host_1/r.git"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(redact_text(text), expected);
        EXPECT_EQ(redact_text(expected), expected);
    }
}

TEST(Redaction, HidesTheFormsOfFormsHeadersAndIssuers) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"grant_type=client_credentials&client_secret=a1&scope=x",
         "grant_type=client_credentials&client_secret=<redacted>&scope=x"},
        {"password = a2 next, API_KEY\t=\ta3", "password = <redacted> next, API_KEY\t=\t<redacted>"},
        {R"({"e":"{\"d\":\"{\\\"api_key\\\": \\\"a4\\\"}\"}"})",
         R"({"e":"{\"d\":\"{\\\"api_key\\\": \\\"<redacted>\\\"}\"}"})"},
        {"401: invalid bearer token a5-x", "401: invalid bearer token <redacted>"},
        {"url?h=Authorization:Bearer%20a6", "url?h=Authorization:Bearer%20<redacted>"},
        {"Authorization:\tBearer\ta7 \"Authorization:\\tBearer\\ta8\"",
         "Authorization:\tBearer\t<redacted> \"Authorization:\\tBearer\\t<redacted>\""},
        {"Cookie: sid=a9; theme=dark\nnext line", "Cookie: <redacted>\nnext line"},
        {R"({"h":"Set-Cookie: sid=b1; Path=/","cookie":"b2"})",
         R"({"h":"Set-Cookie: <redacted>","cookie":"<redacted>"})"},
        {"-----BEGIN RSA PRIVATE KEY-----\nb3\n-----END RSA PRIVATE KEY-----",
         "-----BEGIN RSA PRIVATE KEY-----<redacted>-----END RSA PRIVATE KEY-----"},
        {R"({"private_key":"-----BEGIN PRIVATE KEY-----\nb4"})", R"({"private_key":"<redacted>"})"},
        {"ghp_b5aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa github_pat_11AAb6bbbbbbbbbbbbbbbb_cc xoxb-123-b7dddddd",
         "<redacted> <redacted> <redacted>"},
        {"AKIAIOSFODNN7EXAMPLE AIzaSyB8-cccccccccccccccccccccccccccc", "<redacted> <redacted>"},
        {"db_passwd: 'b9' aws_credential=c1 session_key: c2-x sessionKey: \"c3\"",
         "db_passwd: '<redacted>' aws_credential=<redacted> session_key: <redacted> sessionKey: \"<redacted>\""},
        {R"({"credentials":{"user":"u","key":"c4"},"privateKey":"c5"} AWS_SECRET_ACCESS_KEY=c6)",
         R"({"credentials":<redacted>,"privateKey":"<redacted>"} AWS_SECRET_ACCESS_KEY=<redacted>)"},
        {"Ocp-Apim-Subscription-Key: c7-x", "Ocp-Apim-Subscription-Key: <redacted>"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(redact_secrets(text), expected) << text;
        EXPECT_EQ(redact_secrets(expected), expected);
    }
}

TEST(Redaction, HidesTheSecretsThatTheProgramHoldsWhereverTheyStand) {
    remember_secret("a held token", "gw-held-7f3a9c");
    remember_secret("a longer held token", "gw-held-7f3a9c-longer");
    remember_secret("a short value", "short12");
    EXPECT_EQ(redact_text("quoted gw-held-7f3a9c-longer and xgw-held-7f3a9cx, not short12"),
              "quoted <redacted> and x<redacted>x, not short12");
    Json value{{"message", R"({"error":"gw-held-7f3a9c\u002Dlonger"})"}};
    redact_json(value);
    EXPECT_EQ(value["message"], R"({"error":"<redacted>"})");
}

TEST(Redaction, ForgetsNoSecretThatIsStillHeld) {
    const auto numbered = [](std::string_view name, std::size_t number) {
        return fmt::format("{}-{:04}", name, number);
    };
    remember_secret("credential access_token", "held-access-token");
    std::vector<std::string> environment;
    for (std::size_t number = 0; number < 2 * kMostFormerSecrets; ++number)
        environment.push_back(numbered("env", number));
    remember_secrets("config.toml", environment);
    // Each refresh brings a new token, and the one before it is given up.
    const std::size_t refreshes = kMostFormerSecrets + 1;
    for (std::size_t number = 0; number <= refreshes; ++number) {
        remember_secret("credential refresh_token", numbered("refreshed", number));
    }

    EXPECT_EQ(redact_secrets("held-access-token env-0000 env-0511"), "<redacted> <redacted> <redacted>");
    EXPECT_EQ(redact_secrets(numbered("refreshed", refreshes)), kRedacted);
    EXPECT_EQ(redact_secrets(numbered("refreshed", 1)), kRedacted);
    EXPECT_EQ(redact_secrets(numbered("refreshed", 0)), numbered("refreshed", 0));

    // A value that the file holds no longer is still masked for a while; one that it holds again is held.
    environment.erase(environment.begin());
    remember_secrets("config.toml", environment);
    EXPECT_EQ(redact_secrets("env-0000"), kRedacted);
    remember_secrets("config.toml", {});
    EXPECT_EQ(redact_secrets("env-0511"), kRedacted);
}

TEST(Redaction, HidesMembersOfSoundAndBrokenJson) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {R"({"token":["]",{"x":"y"}],"b":1})", R"({"token":<redacted>,"b":1})"},
        {R"({"data":"{\"token\":\"x\"}"})", R"({"data":"{\"token\":\"<redacted>\"}"})"},
        {R"({token: 'x', "token":"cut off)", R"({token: '<redacted>', "token":"<redacted>")"},
        {R"({"message":"Invalid token: sk-unknown"})", R"({"message":"Invalid token: <redacted>"})"},
        {R"(Bearer "secret": "x1")", R"(Bearer <redacted>: "<redacted>")"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(redact_secrets(text), expected);
}

TEST(Redaction, LeavesWordsThatOnlyLookLikeSecrets) {
    const std::string_view texts[] = {
        R"({"token_type":"bearer","total_tokens":3,"secretary":"Ann","has_password":true,"authorization_url":null})",
        R"(WWW-Authenticate: Bearer realm="api", error="invalid_token", Bearer scope="read")",
        "invalid token: expired. Password: incorrect; x-api-key: missing, Authorization: required",
        "max_output_tokens=20 tokenizer=fast token usage 令牌",
        "task-list risk-free desk-top sk-learn sk-short1 sk-abcdefghijklmnopqrstuvwxyz",
        "eyJ alone, eyJabc.def, v1.2.3 and a.b.c",
        "file:///C:/Users/李/a.txt tarvel-app://localhost/index.html https://docs.example.com/guide",
        "alice@example.com wrote: see you at 10:30",
    };
    for (const std::string_view text : texts) EXPECT_EQ(redact_text(text), text);
}

TEST(Redaction, ShowsAProxyWithoutItsCredentialsOrQuery) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"http://u:p@ss@h:1", "http://***@h:1"},
        {"u:p@h:1", "***@h:1"},
        {"u@http://h", "***@http://h"},
        {"http://u:p@h:1/?k=s#f", "http://***@h:1/"},
        {"socks5://h:1?password=s", "socks5://h:1"},
        {"h:1", "h:1"},
    };
    for (const auto& [address, expected] : cases) EXPECT_EQ(redact_url_credentials(address), expected);
}

TEST(Redaction, CutsByCharactersAndOnlyAfterHidingSecrets) {
    std::string text;
    for (int i = 0; i < 1985; ++i) text += "字";
    const std::string redacted = redact_text(text + " http://user:password@host/path");
    EXPECT_EQ(redacted, text + " http://host/pa");
    EXPECT_EQ(count_characters(redacted), 2000);

    EXPECT_EQ(truncate_chars("一二三四五", 5), "一二三四五");
    EXPECT_EQ(truncate_chars("一二三四五", 4), "一二三四…(截断)");
}

TEST(Redaction, BlanksConversationContentAtAnyDepth) {
    Json value = must(parse_json(R"({"Messages":[1],"a":[{"message":"token=x","prompt":null}],"n":1})"));
    redact_json(value);
    EXPECT_EQ(json_text(value),
              R"({"Messages":"<omitted>","a":[{"message":"token=<redacted>","prompt":"<omitted>"}],"n":1})");
}

TEST(Redaction, ReducesOnlyUrlsWithAPlainHost) {
    EXPECT_EQ(sanitize_url(R"( "ws://a@b@[::1]:80/v1?x" )"), "ws://[::1]:80/v1");
    EXPECT_EQ(sanitize_url("example.com/v1"), std::nullopt);
    EXPECT_EQ(sanitize_url("https://主机/v1"), std::nullopt);
}

}  // namespace
}  // namespace tarvel
