-- Sorting a class through a code action changes the buffer as `wayfinder sort` changes the
-- file, and the undo command brings the text back.
local T = dofile(os.getenv("WF_SOURCE_DIR") .. "/tests/nvim/helpers.lua")

local function provides(client, command)
  local provider = client.server_capabilities.executeCommandProvider
  return provider and vim.tbl_contains(provider.commands or {}, command)
end

T.run(function()
  local path = T.copy(T.source .. "/tests/data/nvim/Shapes.pas")
  local buf, client = T.open(path)
  for _, command in ipairs({ "wayfinder.QorDefaultSortClassAction", "wayfinder.QorUndoLastAction" }) do
    if not provides(client, command) then
      T.skip("the server does not list " .. command .. " in executeCommandProvider")
    end
  end
  local original = T.buffer_text(buf)

  -- What the command line makes of the same file is the expected result.
  vim.fn.mkdir(T.scratch .. "/expected")
  local expected_file = T.scratch .. "/expected/Shapes.pas"
  vim.fn.writefile(vim.fn.readfile(path, "b"), expected_file, "b")
  vim.fn.system({ T.wayfinder, "sort", expected_file, "--class", "TShape" })
  if vim.v.shell_error ~= 0 then T.fail("wayfinder sort failed with status %d", vim.v.shell_error) end
  local expected = table.concat(vim.fn.readfile(expected_file), "\n")
  if expected == original then T.fail("the fixture is already sorted") end

  -- The action offered on the class, chosen as a user would pick it from the list.
  local titles = {}
  vim.ui.select = function(items, opts, on_choice)
    for _, item in ipairs(items) do
      local title = opts.format_item(item)
      table.insert(titles, title)
      if title == "Sort class TShape" then return on_choice(item) end
    end
    on_choice(nil)
  end
  vim.api.nvim_win_set_cursor(0, { T.find_line(buf, "procedure Draw;"), 6 })
  vim.lsp.buf.code_action()
  T.wait(10000, function() return T.buffer_text(buf) ~= original end,
    "the buffer to change; actions offered: " .. vim.inspect(titles))
  T.eq(T.buffer_text(buf), expected, "buffer after the sort")

  local answer = client.request_sync("workspace/executeCommand", {
    command = "wayfinder.QorUndoLastAction",
    arguments = { { textDocument = vim.lsp.util.make_text_document_params(buf) } },
  }, 10000, buf)
  if not answer or answer.err then T.fail("undo failed: %s", vim.inspect(answer)) end
  T.eq(T.buffer_text(buf), original, "buffer after undo")
end)
