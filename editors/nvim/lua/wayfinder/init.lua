-- Wayfinder for Neovim 0.7 and later: one `wayfinder lsp` per project folder, attached to every
-- Pascal buffer in it, with the server's key bindings, cursor tracking and the explorer window.
local M = {}

M.config = {
  cmd = { "wayfinder", "lsp" },
  filetypes = { "pascal", "delphi" },
  extensions = { "pas", "pp", "dpr", "dpk", "inc", "lpr" },
  -- Files whose folder is taken as the project root when found above a buffer.
  root_markers = { "*.dpr", "*.dpk", "*.lpr", "*.dproj", ".git" },
  cursor_delay = 200, -- ms of quiet before the server hears where the cursor is
  keys = true, -- map the server's key bindings
}

local clients = {} -- root folder -> client id

local function find_root(file)
  local dir = vim.fn.fnamemodify(file, ":p:h")
  while true do
    for _, marker in ipairs(M.config.root_markers) do
      if vim.fn.glob(dir .. "/" .. marker, true) ~= "" then return dir end
    end
    local parent = vim.fn.fnamemodify(dir, ":h")
    if parent == dir then return vim.fn.fnamemodify(file, ":p:h") end
    dir = parent
  end
end

-- The default handler applies an edit computed on an older text as if it fitted, or drops it
-- and still answers "applied". An edit for another version is refused, so the server knows
-- the buffer did not change.
local function apply_edit(err, params, ctx)
  for _, change in ipairs((params and params.edit and params.edit.documentChanges) or {}) do
    local doc = change.textDocument
    if doc and doc.version ~= nil and doc.version ~= vim.NIL then
      local bufnr = vim.uri_to_bufnr(doc.uri)
      local current = vim.lsp.util.buf_versions[bufnr]
      if current ~= nil and current ~= doc.version then
        return { applied = false, failureReason = "the buffer changed since the edit was computed" }
      end
    end
  end
  return vim.lsp.handlers["workspace/applyEdit"](err, params, ctx)
end

local function client_for(root)
  local id = clients[root]
  local client = id and vim.lsp.get_client_by_id(id)
  if client and not client.is_stopped() then return id end
  id = vim.lsp.start_client({
    name = "wayfinder",
    cmd = M.config.cmd,
    root_dir = root,
    handlers = { ["workspace/applyEdit"] = apply_edit },
    on_init = function(c) require("wayfinder.keys").fetch(c) end,
    on_attach = function(c, bufnr)
      require("wayfinder.keys").map_buffer(c, bufnr)
      require("wayfinder.explorer").follow(bufnr)
    end,
  })
  clients[root] = id
  return id
end

-- Attaches the buffer to its project's server (starting it when needed); returns the client id.
function M.attach(bufnr)
  bufnr = (bufnr == nil or bufnr == 0) and vim.api.nvim_get_current_buf() or bufnr
  local file = vim.api.nvim_buf_get_name(bufnr)
  if file == "" or vim.bo[bufnr].buftype ~= "" then return nil end
  local id = client_for(find_root(file))
  if id then vim.lsp.buf_attach_client(bufnr, id) end
  return id
end

-- The wayfinder client attached to a buffer, if any.
function M.client(bufnr)
  for _, client in pairs(vim.lsp.buf_get_clients(bufnr or 0)) do
    if client.name == "wayfinder" then return client end
  end
end

-- Position parameters for the cursor of a window in the client's encoding.
function M.position_params(client, win)
  local params = vim.lsp.util.make_position_params(win or 0, client.offset_encoding)
  return { textDocument = params.textDocument, position = params.position }
end

local cursor_timer = vim.loop.new_timer()

local function cursor_settled()
  local bufnr = vim.api.nvim_get_current_buf()
  local client = M.client(bufnr)
  if not client then return end
  client.notify("wayfinder/cursorMoved", M.position_params(client))
  require("wayfinder.explorer").follow(bufnr)
end

local function cursor_moved()
  cursor_timer:stop()
  cursor_timer:start(M.config.cursor_delay, 0, vim.schedule_wrap(cursor_settled))
end

function M.setup(opts)
  M.config = vim.tbl_extend("force", M.config, opts or {})
  local group = vim.api.nvim_create_augroup("wayfinder", { clear = true })
  local patterns = {}
  for _, ext in ipairs(M.config.extensions) do table.insert(patterns, "*." .. ext) end
  -- By extension too: Neovim takes .inc and .pp for other languages.
  vim.api.nvim_create_autocmd({ "BufReadPost", "BufNewFile" }, {
    group = group, pattern = patterns, callback = function(a) M.attach(a.buf) end,
  })
  vim.api.nvim_create_autocmd("FileType", {
    group = group, pattern = M.config.filetypes, callback = function(a) M.attach(a.buf) end,
  })
  vim.api.nvim_create_autocmd({ "CursorMoved", "CursorMovedI", "BufEnter" }, {
    group = group, callback = function(a) if M.client(a.buf) then cursor_moved() end end,
  })
  vim.api.nvim_create_user_command("WayfinderExplorer", function()
    require("wayfinder.explorer").toggle()
  end, { desc = "Show or hide the Wayfinder explorer of the current Pascal buffer" })
end

return M
