-- The server's key bindings become buffer-local mappings that run its commands at the cursor.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")
local keys = require("wayfinder.keys")

T.run(function()
  local buf, client = T.open(T.copy(T.inventory .. "/Inventory.Items.pas"))
  local answer = client.request_sync("wayfinder/keyBindings", {}, 10000, buf)
  if not answer or answer.err then
    T.skip("the server does not answer wayfinder/keyBindings: "
      .. (answer and answer.err.message or "no answer"))
  end
  local result = answer.result
  if not result.enabled then T.skip("the server reports its key bindings as disabled") end

  local mapped = {}
  T.wait(10000, function()
    mapped = {}
    for _, m in ipairs(vim.api.nvim_buf_get_keymap(buf, "n")) do mapped[m.desc or ""] = m.lhs end
    return next(mapped) ~= nil
  end, "the mappings")
  local live
  for _, b in ipairs(result.bindings) do
    local lhs = keys.notation(b.shortcut)
    if b.live and lhs then
      if not mapped[b.caption] then T.fail("%s (%s) is not mapped", b.caption, b.shortcut) end
      live = live or b
    elseif mapped[b.caption] then
      T.fail("%s (%s, live %s) is mapped", b.caption, b.shortcut, tostring(b.live))
    end
  end
  if not live then T.fail("no live binding with a shortcut Neovim can express") end

  -- Pressing the keys sends the binding's command with the cursor position.
  local sent, answered
  local request = client.request
  client.request = function(method, params, handler, bufnr)
    if method ~= "workspace/executeCommand" then return request(method, params, handler, bufnr) end
    sent = params
    return request(method, params, function(...)
      answered = true
      return handler(...)
    end, bufnr)
  end
  local press = vim.api.nvim_replace_termcodes(keys.notation(live.shortcut), true, false, true)
  local total = T.find_line(buf, "function Total: Currency")
  vim.api.nvim_win_set_cursor(0, { total, 13 })
  vim.api.nvim_feedkeys(press, "xt", false)
  T.wait(3000, function() return sent ~= nil end, "executeCommand after pressing " .. live.shortcut)
  T.wait(10000, function() return answered end, "the answer to " .. live.command)
  T.eq(sent.command, live.command, "command sent")
  T.eq(sent.arguments[1].position, { line = total - 1, character = 13 }, "position sent")
  T.eq(sent.arguments[1].range, nil, "range sent from normal mode")

  -- In visual mode the selection goes with it, from its start to past its last character.
  sent, answered = nil, nil
  vim.api.nvim_feedkeys("\27", "xt", false)
  vim.api.nvim_win_set_cursor(0, { total, 13 })
  vim.api.nvim_feedkeys("vk0" .. press, "xt", false)
  T.wait(3000, function() return sent ~= nil end, "executeCommand from visual mode")
  T.wait(10000, function() return answered end, "the answer to " .. live.command)
  T.eq(sent.arguments[1].range, { start = { line = total - 2, character = 0 },
    ["end"] = { line = total - 1, character = 14 } }, "range sent from visual mode")
end)
